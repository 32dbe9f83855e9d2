// A worksheet: the questions of one drill run on paper, with an answer sheet after them.
#pragma once

#include "paper.h"
#include "paperboard.h"
#include "run/questionkind.h"
#include "sheetquestions.h"

#include <QPageLayout>
#include <QRectF>

#include <cstdint>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

struct WorksheetSettings {
    const KindRow *kind = nullptr;
    int count = 20;
    Paper paper = Paper::A4;
    bool answers = true;
    uint32_t seed = 1; // the sheet's number: the same number makes the same questions
    // The x of the f-kind question before the drill a sheet makes again, which its first f-kind
    // question avoids: 0 for a sheet of its own, as in a window just opened.
    int16_t lastValueX = 0;
};

// The most questions a sheet takes: a lesson's homework fits in far fewer, and 200 is already
// some fifteen pages of A4.
inline constexpr int MostQuestions = 200;
// The largest sheet number, six digits as the footer writes it.
inline constexpr uint32_t MostSeed = 999'999;
// A sheet number drawn at random, for a sheet the teacher gives no number.
uint32_t RandomSheetNumber();

class Worksheet {
public:
    // Runs the drill for the sheet's questions; the kind must be set and the count 1 to
    // MostQuestions.
    explicit Worksheet(const WorksheetSettings &settings);

    const WorksheetSettings &settings() const { return m_settings; }
    const std::vector<BoardPicture> &questions() const { return m_questions; }

    // Where a question stands on its page: the board's box in points from the page's top left.
    struct Place {
        int page = 0;        // from 0
        int question = 0;    // from 0
        bool answer = false; // on the answer sheet
        QRectF box;          // its frame
        QRectF board;        // the board inside it
    };
    const std::vector<Place> &places() const { return m_places; }
    int pageCount() const { return m_pageCount; }
    // The first page of the answer sheet, or pageCount() without one.
    int firstAnswerPage() const { return m_firstAnswerPage; }

    // The page's size, and the margins that nothing is drawn in, in points.
    QPageLayout pageLayout() const;
    static constexpr qreal Margin = 34; // 12 mm

    // Draws every page on the device, giving it the sheet's paper first. False when the device
    // could not be painted on.
    bool paint(QPagedPaintDevice &device) const;
    // Writes the sheet as a PDF, its face embedded.
    bool writePdf(QIODevice &out) const;

private:
    void layOut();
    void paintPage(QPainter &painter, int page) const;

    WorksheetSettings m_settings;
    std::vector<BoardPicture> m_questions;
    std::vector<Place> m_places;
    int m_pageCount = 0;
    int m_firstAnswerPage = 0;
};
