// The worksheet command: its options read, each mistake named, the sheet handed to its file.
#include "worksheetcommand.h"

#include "arguments.h"
#include "commandline.h"
#include "missingface.h"

#include "core/number.h"
#include "print/paper.h"
#include "print/sheetfile.h"
#include "print/worksheet.h"
#include "run/questionkind.h"
#include "typeset/face.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QStringBuilder>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString say(const QString &ja, const QString &en)
{
    return InUsersLanguage(ja, en);
}

int fail(const QString &why)
{
    PrintLine(stderr, u"luminado: "_s % why);
    return 1;
}

QString kindNames()
{
    QStringList names;
    for (const KindRow &kind : questionKinds())
        names << kind.name.toString();
    return names.join(u", "_s);
}

QString paperNames()
{
    QStringList names;
    for (const Paper paper : Papers)
        names << PaperName(paper).toString();
    return names.join(u", "_s);
}

// A whole number from first to last, or none. Its digits may be full-width, as a Japanese input
// method types them.
std::optional<qint64> wholeIn(const QString &text, qint64 first, qint64 last)
{
    bool ok = false;
    const qint64 value = HalfWidthNumber(text).trimmed().toLongLong(&ok);
    if (!ok || value < first || value > last)
        return std::nullopt;
    return value;
}

// Whether the command line asks for a worksheet: --worksheet KIND or --worksheet=KIND, with one
// dash as well.
bool asked(const QStringList &args)
{
    for (const QString &arg : args.mid(1)) {
        if (arg == u"--"_s)
            return false;
        const QString name = arg.section(u'=', 0, 0);
        if (name == u"--worksheet"_s || name == u"-worksheet"_s)
            return true;
    }
    return false;
}

// An argument that does not come back as it was typed through the encoding that names are read
// in (UTF-8), or none: a file named by it would be written under another name, perhaps over
// another file.
std::optional<QString> unfaithful(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (!SurvivesEncoding(QByteArray(argv[i])))
            return say(u"UTF-8 として正しくない名前は、別の名前として読まれるので使えません: "_s,
                       u"not valid UTF-8, so it would be read as another name: "_s) %
                   ShownName(QByteArray(argv[i]));
    }
    return std::nullopt;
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

QString WorksheetHelp()
{
    return say(
        u"\nプリント（紙の問題と解答）:\n"
        u"  luminado --worksheet 種類 [--count 数] [--paper A4|B5|B4|A3] [--seed 番号]\n"
        u"           [--no-answers] -o ファイル.pdf\n"
        u"  --worksheet list      種類の一覧を表示します。\n"
        u"  --count 数            問題の数（1 から 200、いつもは 20）。\n"
        u"  --paper 用紙          A4（いつも）、B5、B4、A3。\n"
        u"  --seed 番号           プリント番号（1 から 999999）。同じ番号で同じ問題になります。\n"
        u"  --no-answers          解答のページを付けません。\n"
        u"  -o ファイル.pdf       書き出す PDF（- なら標準出力）。\n"_s,
        u"\nWorksheet (questions and answers on paper):\n"
        u"  luminado --worksheet KIND [--count N] [--paper A4|B5|B4|A3] [--seed S]\n"
        u"           [--no-answers] -o FILE.pdf\n"
        u"  --worksheet list      List the kinds.\n"
        u"  --count N             Number of questions, 1 to 200 (default 20).\n"
        u"  --paper SIZE          A4 (default), B5, B4 or A3.\n"
        u"  --seed S              Sheet number, 1 to 999999: the same number gives the same\n"
        u"                        questions.\n"
        u"  --no-answers          Leave out the answer sheet.\n"
        u"  -o FILE.pdf           The PDF to write (- for standard output).\n"_s);
}

std::optional<int> RunWorksheetCommand(int argc, char *argv[])
{
    const QCommandLineOption worksheet(u"worksheet"_s, QString(), u"kind"_s);
    const QCommandLineOption count(u"count"_s, QString(), u"n"_s);
    const QCommandLineOption paper(u"paper"_s, QString(), u"size"_s);
    const QCommandLineOption seed(u"seed"_s, QString(), u"s"_s);
    const QCommandLineOption noAnswers(u"no-answers"_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, QString(), u"file"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QList<QCommandLineOption> options{worksheet, count, paper, seed, noAnswers, output, help};
    // Qt's own options are passed over: the sheet opens no window.
    const Arguments arguments = ReadArguments(argc, argv, options);
    if (!asked(arguments.own))
        return std::nullopt;
    if (const auto why = unfaithful(argc, argv))
        return fail(*why);

    QCommandLineParser parser;
    // "-output" is "--output", as the window's options and Qt's own read, never "-o utput".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
    if (!parser.parse(arguments.own))
        return fail(ParseFault(parser, options, arguments.own));
    if (parser.isSet(help)) {
        // The help's text ends its last line itself.
        PrintLine(stdout, WorksheetHelp().mid(1).chopped(1));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(say(u"余分な引数があります: "_s, u"unexpected argument: "_s) %
                    parser.positionalArguments().join(u' '));

    const QString kindName = parser.value(worksheet);
    if (kindName == u"list"_s) {
        for (const KindRow &kind : questionKinds())
            PrintLine(stdout, kind.name % u'\t' % kind.japanese);
        return 0;
    }

    WorksheetSettings settings;
    settings.kind = kindNamed(kindName);
    if (!settings.kind)
        return fail(say(u"知らない種類です: "_s, u"unknown kind: "_s) % kindName %
                    say(u"（種類: "_s, u" (kinds: "_s) % kindNames() % say(u"）"_s, u")"_s));
    if (parser.isSet(count)) {
        const auto n = wholeIn(parser.value(count), 1, MostQuestions);
        if (!n)
            return fail(
                say(u"問題の数は 1 から 200 までの整数です（200 問で A4 十数枚になります）: "_s,
                    u"the count is a whole number from 1 to 200 (200 questions already take "
                    u"some fifteen pages of A4): "_s) %
                parser.value(count));
        settings.count = int(*n);
    }
    if (parser.isSet(paper)) {
        const auto p = PaperOfName(parser.value(paper));
        if (!p)
            return fail(say(u"知らない用紙です: "_s, u"unknown paper: "_s) % parser.value(paper) %
                        say(u"（用紙: "_s, u" (papers: "_s) % paperNames() % say(u"）"_s, u")"_s));
        settings.paper = *p;
    }
    if (parser.isSet(seed)) {
        const auto s = wholeIn(parser.value(seed), 1, MostSeed);
        if (!s)
            return fail(say(u"プリント番号は 1 から 999999 までの整数です: "_s,
                            u"the sheet number is a whole number from 1 to 999999: "_s) %
                        parser.value(seed));
        settings.seed = uint32_t(*s);
    } else {
        settings.seed = RandomSheetNumber();
    }
    settings.answers = !parser.isSet(noAnswers);
    if (!parser.isSet(output) || parser.value(output).isEmpty())
        return fail(say(u"書き出すファイルを -o ファイル.pdf で指定してください"_s,
                        u"name the file to write with -o FILE.pdf"_s));

    // Without a Japanese face the sheet would be boxes: none is written.
    if (!LayoutFaceInstalled()) {
        PrintLine(stderr, MissingFaceSheetLine());
        return 1;
    }
    Output out(parser.value(output));
    if (const auto why = out.open())
        return fail(*why);

    // The sheet is drawn in the board's face with no window: the offscreen platform needs no
    // display. Set before the application, and before any thread of the program starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    const Worksheet sheet(settings);
    if (const auto why = out.write(sheet))
        return fail(*why);
    return 0;
}
