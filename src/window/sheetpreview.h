// The worksheet's pages as pictures, made off the window's thread, for the worksheet dialog.
#pragma once

#include "print/worksheet.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QToolButton;

// The sheet's pages as they will print: the page chosen large, every page small in a strip
// below it, each under the name its footer gives it ("1 / 2", "解答 1 / 1"), and arrows to step
// through them, all at the dialog's zoom. Making a sheet runs its drill, and 200 questions take a
// while: the pages are drawn on a worker thread, 「プレビューを作っています…」 meanwhile, and only
// the latest sheet asked for is shown: one asked for while another is being made drops it.
class SheetPreview : public QWidget {
    Q_OBJECT
public:
    explicit SheetPreview(QWidget *parent = nullptr);
    ~SheetPreview() override;

    // Makes the pictures of the sheet of these settings; the kind must be set.
    void setSettings(const WorksheetSettings &settings);
    // The page shown large, from 0.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    // The sheet whose pages are shown, or none while the first is being made.
    const Worksheet *sheet() const { return m_sheet.get(); }
    // Whether a sheet or a page asked for is still being drawn.
    bool building() const;

    // The large page's width at 1x; its height is the paper's.
    static constexpr int PageWidth = 220;
    static constexpr int ThumbWidth = 56;

Q_SIGNALS:
    // A sheet's pictures are shown, the current page among them, drawn large.
    void shown();

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Inbox;
    struct Pictures;
    void request();
    void requestPage();
    void take(const Pictures &pictures);
    void takePage(int generation, int page, const QImage &picture);
    void fitToZoom();
    void fitSizes();
    void showState();

    std::shared_ptr<Inbox> m_inbox;
    WorksheetSettings m_settings;
    bool m_haveSettings = false;
    std::shared_ptr<const Worksheet> m_sheet;
    int m_generation = 0;      // of the latest sheet asked for
    int m_shownGeneration = 0; // of the sheet shown
    int m_pageRequest = 0;     // of the latest large page asked for
    int m_pageShown = 0;
    int m_current = 0;
    double m_zoom = 1;

    QLabel *m_page = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_busy = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_next = nullptr;
    QListWidget *m_strip = nullptr;
};
