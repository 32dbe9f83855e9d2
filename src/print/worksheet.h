// A worksheet: the questions of one drill run on paper, with an answer sheet after them.
#pragma once

#include "paper.h"
#include "paperboard.h"
#include "run/questionkind.h"
#include "sheetquestions.h"

#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;
class QPagedPaintDevice;
class QPainter;

// What follows the questions: the full answer sheet, each board with its answer in red where the
// pupil wrote it (laid over a pupil's sheet, it checks it at a glance), the compact one (each
// question's number and answer, many to a page), or none.
enum class AnswerSheet { Full, Compact, None };

inline constexpr std::array AnswerSheets{AnswerSheet::Full, AnswerSheet::Compact,
                                         AnswerSheet::None};

// "full", "compact", "none": the command line's names.
QStringView answerSheetName(AnswerSheet sheet);
// The answer sheet of a name, whatever its case; none for another.
std::optional<AnswerSheet> answerSheetOfName(QStringView name);

struct WorksheetSettings {
    const KindRow *kind = nullptr;
    int count = 20;
    Paper paper = Paper::A4;
    AnswerSheet answers = AnswerSheet::Full;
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
uint32_t randomSheetNumber();

class Worksheet {
public:
    // Runs the drill for the sheet's questions; the kind must be set and the count 1 to
    // MostQuestions.
    explicit Worksheet(const WorksheetSettings &settings);

    const WorksheetSettings &settings() const { return m_settings; }
    const std::vector<BoardPicture> &questions() const { return m_questions; }

    // Where a question stands on its page, in points from the page's top left: its box on the
    // question sheet or the full answer sheet, or its line on the compact one.
    struct Place {
        int page = 0;        // from 0
        int question = 0;    // from 0
        bool answer = false; // on the answer sheet
        bool key = false;    // a line of the compact answer sheet: the number and the answer
        QRectF box;          // its frame, or the key's line
        // The board inside it, at the board's full size: on a frame, the part a question takes
        // on paper (PaperBoard::Area) fills it, the strip left of the prompts out of it; on a
        // key's line only its answer is drawn, and the board reaches out of the line where
        // nothing of it is drawn.
        QRectF board;
        QRectF number; // the question's number, 第N問 on the frame's top edge
        qreal numberPt = 0;
        bool rule = false; // a hairline under a key's line, every fifth down its column
    };
    const std::vector<Place> &places() const { return m_places; }
    // The board as it is drawn at a place, in its own pixels from place.board's top left.
    PaperBoard boardAt(const Place &place) const;
    // The pages of the questions and of the answer sheet, each numbered on its own: "1 / 2" and
    // "解答 1 / 2".
    int questionPageCount() const { return m_questionPages; }
    int answerPageCount() const { return m_answerPages; }
    int pageCount() const { return m_questionPages + m_answerPages; }
    // The first page of the answer sheet (from 0), or pageCount() without one.
    int firstAnswerPage() const { return m_questionPages; }

    // The page's size, and the margins that nothing is drawn in, in points.
    QPageLayout pageLayout() const;
    static constexpr qreal Margin = 34; // 12 mm

    // Draws the given pages on the device, giving it the sheet's paper first: pages counted from
    // 1 over the whole sheet, questions then answers, in the order given; none, every page. Each
    // page is numbered as in the whole sheet. False, with nothing drawn, for a page the sheet
    // does not have, and when the device could not be painted on.
    bool paint(QPagedPaintDevice &device, const QList<int> &pages = {}) const;
    // Writes the given pages as a PDF, its face embedded.
    bool writePdf(QIODevice &out, const QList<int> &pages = {}) const;

private:
    void layOut();
    // Lays the boards out on pages from the first given, each part's first page under the
    // header, and returns the page after the last.
    int layOutBoards(int firstPage, bool answer);
    int layOutKey(int firstPage);
    void paintPage(QPainter &painter, int page) const;
    void paintPlace(QPainter &painter, const Place &place) const;

    WorksheetSettings m_settings;
    std::vector<BoardPicture> m_questions;
    std::vector<Place> m_places;
    int m_questionPages = 0;
    int m_answerPages = 0;
};
