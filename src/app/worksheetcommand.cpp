// The worksheet command: the values its options were given checked, the sheet handed to its file.
#include "worksheetcommand.h"

#include "missingface.h"
#include "say.h"

#include "core/names.h"
#include "core/number.h"
#include "print/paper.h"
#include "print/sheetfile.h"
#include "print/worksheet.h"
#include "run/questionkind.h"
#include "typeset/face.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QStringBuilder>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString kindNames()
{
    return joinedNames(
        questionKinds(), [](const KindRow &kind) { return kind.name; }, u", ");
}

// A whole number from first to last, or none. Its digits may be full-width, as a Japanese input
// method types them.
std::optional<qint64> wholeIn(const QString &text, qint64 first, qint64 last)
{
    bool ok = false;
    const qint64 value = toHalfWidth(text).trimmed().toLongLong(&ok);
    if (!ok || value < first || value > last)
        return std::nullopt;
    return value;
}

// Where the sheet goes: a file that takes its place once whole, or standard output for "-".
// Opened before the sheet is made, so that a path that cannot be written is answered at once.
class Output {
public:
    explicit Output(const QString &path) : m_path(path), m_file(path) {}

    // A message when the path cannot be written.
    std::optional<QString> open()
    {
        if (m_path == u"-"_s) {
            m_buffer.open(QIODevice::WriteOnly);
            return std::nullopt;
        }
        if (const auto why = m_file.open())
            return say(why->ja, why->en);
        return std::nullopt;
    }

    // Writes the sheet and puts it in its place; the file already there stays as it was when
    // this fails.
    std::optional<QString> write(const Worksheet &sheet)
    {
        if (m_path == u"-"_s) {
            if (!sheet.writePdf(m_buffer))
                return say(u"PDF を作れませんでした"_s, u"could not make the PDF"_s);
            QFile out;
            if (!out.open(stdout, QIODevice::WriteOnly) ||
                out.write(m_buffer.data()) != m_buffer.size() || !out.flush())
                return say(u"標準出力に書けませんでした"_s,
                           u"could not write to standard output"_s);
            return std::nullopt;
        }
        if (const auto why = m_file.write(sheet))
            return say(why->ja, why->en);
        return std::nullopt;
    }

private:
    QString m_path;
    SheetFile m_file;
    QBuffer m_buffer;
};

} // namespace

int runWorksheetCommand(const WorksheetRequest &request, char *argv[])
{
    const QString &kindName = request.kind;
    if (kindName == u"list"_s) {
        for (const KindRow &kind : questionKinds())
            printLine(stdout, kind.name % u'\t' % kind.japanese);
        return 0;
    }

    WorksheetSettings settings;
    settings.kind = kindNamed(kindName);
    if (!settings.kind)
        return refuse(say(u"知らない種類です: "_s, u"unknown kind: "_s) % kindName %
                      say(u"（種類: "_s, u" (kinds: "_s) % kindNames() % say(u"）"_s, u")"_s));
    if (request.count) {
        const auto n = wholeIn(*request.count, 1, MostQuestions);
        if (!n)
            return refuse(
                say(u"問題の数は 1 から %1 までの整数です（%1 問で A4 十数枚になります）: "_s,
                    u"the count is a whole number from 1 to %1 (%1 questions already "
                    u"take some fifteen pages of A4): "_s)
                    .arg(MostQuestions) %
                *request.count);
        settings.count = int(*n);
    }
    if (request.paper) {
        const auto p = paperOfName(*request.paper);
        if (!p)
            return refuse(say(u"知らない用紙です: "_s, u"unknown paper: "_s) % *request.paper %
                          say(u"（用紙: "_s, u" (papers: "_s) %
                          joinedNames(Papers, paperName, u", ") % say(u"）"_s, u")"_s));
        settings.paper = *p;
    }
    if (request.seed) {
        const auto s = wholeIn(*request.seed, 1, MostSeed);
        if (!s)
            return refuse(say(u"プリント番号は 1 から %1 までの整数です: "_s,
                              u"the sheet number is a whole number from 1 to %1: "_s)
                              .arg(MostSeed) %
                          *request.seed);
        settings.seed = uint32_t(*s);
    } else {
        settings.seed = randomSheetNumber();
    }
    if (request.noAnswers)
        settings.answers = AnswerSheet::None;
    if (request.answers) {
        const auto a = answerSheetOfName(*request.answers);
        if (!a)
            return refuse(say(u"知らない解答の形です: "_s, u"unknown answer sheet: "_s) %
                          *request.answers % say(u"（解答: "_s, u" (answer sheets: "_s) %
                          joinedNames(AnswerSheets, answerSheetName, u", ") % say(u"）"_s, u")"_s));
        if (request.noAnswers && *a != AnswerSheet::None)
            return refuse(say(u"--no-answers と --answers "_s, u"--no-answers and --answers "_s) %
                          *request.answers %
                          say(u" は一緒に使えません"_s, u" ask for different answer sheets"_s));
        settings.answers = *a;
    }
    if (request.output.isEmpty())
        return refuse(say(u"書き出すファイルを -o ファイル.pdf で指定してください"_s,
                          u"name the file to write with -o FILE.pdf"_s));

    // Without a Japanese face the sheet would be boxes: none is written.
    if (!layoutFaceInstalled()) {
        printLine(stderr, missingFaceSheetLine());
        return 1;
    }
    Output out(request.output);
    if (const auto why = out.open())
        return refuse(*why);

    // The sheet is drawn in the board's face with no window: the offscreen platform needs no
    // display. Set before the application, and before any thread of the program starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    const Worksheet sheet(settings);
    if (const auto why = out.write(sheet))
        return refuse(*why);
    return 0;
}
