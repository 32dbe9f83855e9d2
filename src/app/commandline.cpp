// The command line: one table of the options, the window's and the worksheet's, which the parser
// reads and the help is written from.
#include "commandline.h"

#include "arguments.h"

#include "core/names.h"
#include "print/paper.h"
#include "print/sheetfile.h"
#include "print/worksheet.h"

#include <QCommandLineParser>
#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

enum class Use { Window, Worksheet, Both };

// An option as the parser takes it and the help describes it.
struct OptionText {
    QStringList names;
    QString value;   // the value's name in the help, empty when the option takes none
    QString choices; // the value in the worksheet's usage line, where not its name
    QString description;
    Use use = Use::Window;
    bool required = false; // in the worksheet's usage line
};

// The columns that help is written in.
constexpr int HelpWidth = 79;
constexpr int MostLabelWidth = 26;

QString paperDescription()
{
    const Paper usual = WorksheetSettings().paper;
    QStringList ja;
    QStringList en;
    for (const Paper paper : Papers) {
        const QString name = paperName(paper).toString();
        ja << (paper == usual ? name + u"（いつも）"_s : name);
        en << (paper == usual ? name + u" (default)"_s : name);
    }
    const QString last = en.takeLast();
    return say(ja.join(u"、"_s) + u"。"_s, en.join(u", "_s) + u" or "_s + last + u'.');
}

// Every option of the program, in the order the help gives them, in the user's language.
QList<OptionText> optionTable()
{
    const WorksheetSettings usual;
    return {
        {{u"h"_s, u"help"_s},
         {},
         {},
         say(u"この説明を表示して終わります。"_s, u"Show this help and exit."_s),
         Use::Both},
        {{u"v"_s, u"version"_s},
         {},
         {},
         say(u"版を表示して終わります。"_s, u"Show the version and exit."_s),
         Use::Window},
        {{u"fullscreen"_s},
         {},
         {},
         say(u"全画面で開きます（プロジェクター用）。F11 で切り替え、Esc で戻ります。"_s,
             u"Open in full screen, zoomed to fit (for a projector); F11 toggles it, Esc "
             u"leaves it."_s),
         Use::Window},
        {{u"worksheet"_s},
         say(u"種類"_s, u"KIND"_s),
         {},
         say(u"問題の種類。--worksheet list で一覧を表示します。"_s,
             u"Kind of questions (--worksheet list lists them)."_s),
         Use::Worksheet,
         true},
        {{u"count"_s},
         say(u"数"_s, u"N"_s),
         {},
         say(u"問題の数（1 から %1、いつもは %2）。"_s,
             u"Number of questions, 1 to %1 (default %2)."_s)
             .arg(MostQuestions)
             .arg(usual.count),
         Use::Worksheet},
        {{u"paper"_s},
         say(u"用紙"_s, u"SIZE"_s),
         joinedNames(Papers, paperName, u"|"),
         paperDescription(),
         Use::Worksheet},
        {{u"seed"_s},
         say(u"番号"_s, u"S"_s),
         {},
         say(u"プリント番号（1 から %1）。同じ番号で同じ問題になります。"_s,
             u"Sheet number, 1 to %1: the same number gives the same questions."_s)
             .arg(MostSeed),
         Use::Worksheet},
        {{u"answers"_s},
         say(u"解答"_s, u"SHEET"_s),
         joinedNames(AnswerSheets, answerSheetName, u"|"),
         say(u"問題の後に付ける解答。full は問題と同じ並びで重ねて答え合わせ（いつも）、"
             u"compact は番号と答えの一覧、none は付けません。"_s,
             u"The answer sheet after the questions: full lies over a pupil's pages (default), "
             u"compact lists each number and answer, many to a page, none leaves it out."_s),
         Use::Worksheet},
        {{u"no-answers"_s},
         {},
         {},
         say(u"--answers none と同じです。"_s, u"The same as --answers none."_s),
         Use::Worksheet},
        {{u"o"_s, u"output"_s},
         say(u"ファイル.pdf"_s, u"FILE.pdf"_s),
         {},
         say(u"書き出す PDF（- なら標準出力）。"_s, u"The PDF to write (- for standard output)."_s),
         Use::Worksheet,
         true},
    };
}

bool usedFor(const OptionText &option, Use use)
{
    return option.use == use || option.use == Use::Both;
}

QList<QCommandLineOption> optionsFor(const QList<OptionText> &table, Use use)
{
    QList<QCommandLineOption> options;
    for (const OptionText &option : table)
        if (usedFor(option, use))
            options << QCommandLineOption(option.names, option.description, option.value);
    return options;
}

// An option's name with its dashes: one before a letter, two before a word.
QString dashed(const QString &name)
{
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

// How many columns of a terminal a character takes: two for the wide ones (kana, kanji,
// full-width forms), one for the rest.
int columns(char32_t c)
{
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    return in(0x1100, 0x115F) || in(0x2E80, 0xA4CF) || in(0xAC00, 0xD7A3) || in(0xF900, 0xFAFF) ||
                   in(0xFE30, 0xFE4F) || in(0xFF00, 0xFF60) || in(0xFFE0, 0xFFE6)
               ? 2
               : 1;
}

int columns(const QString &text)
{
    int width = 0;
    for (const char32_t c : text.toUcs4())
        width += columns(c);
    return width;
}

// A text in lines of at most width columns, broken at a space between two words of Latin
// letters, or after a Japanese comma or full stop: a space beside a kana or a kanji keeps its
// words on one line, as Japanese is not broken there.
QStringList wrapped(const QString &text, int width)
{
    // The pieces no line breaks inside, each with whether a space comes before it.
    QList<std::pair<QString, bool>> pieces;
    QString piece;
    bool spaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool besideWide = (i > 0 && columns(text[i - 1].unicode()) == 2) ||
                                (i + 1 < text.size() && columns(text[i + 1].unicode()) == 2);
        if (c == u' ' && !besideWide) {
            if (!piece.isEmpty())
                pieces.append({std::exchange(piece, {}), std::exchange(spaced, false)});
            spaced = true;
            continue;
        }
        piece += c;
        if (c == u'、' || c == u'。')
            pieces.append({std::exchange(piece, {}), std::exchange(spaced, false)});
    }
    if (!piece.isEmpty())
        pieces.append({piece, spaced});
    QStringList lines;
    QString line;
    for (const auto &[word, afterSpace] : pieces) {
        const QString longer =
            line.isEmpty() ? word : line % (afterSpace ? u" "_s : QString()) % word;
        if (!line.isEmpty() && columns(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString label(const OptionText &option)
{
    QStringList names;
    for (const QString &name : option.names)
        names << dashed(name);
    return names.join(u", "_s) % (option.value.isEmpty() ? QString() : u' ' + option.value);
}

// The options of one use, a row each: the names and the value, then the description in a
// column of its own. The options both uses share are given with the window's.
QString optionRows(const QList<OptionText> &table, Use use)
{
    int column = 0;
    for (const OptionText &option : table)
        column = std::max(column, std::min(columns(label(option)), MostLabelWidth));
    column += 4;
    const QString indent(column, u' ');
    QString rows;
    for (const OptionText &option : table) {
        if (use == Use::Worksheet ? option.use != use : !usedFor(option, use))
            continue;
        const QString start = u"  "_s + label(option);
        const int width = columns(start);
        rows += start;
        rows += width + 2 <= column ? QString(column - width, u' ') : QString(u'\n' + indent);
        rows += wrapped(option.description, HelpWidth - column).join(u'\n' + indent) + u'\n';
    }
    return rows;
}

// The worksheet's part of the help: how it is asked for, and its options.
QString worksheetHelp(const QList<OptionText> &table)
{
    const QString start = u"  luminado"_s;
    QStringList lines{start};
    for (const OptionText &option : table) {
        if (option.use != Use::Worksheet)
            continue;
        const QString value = option.choices.isEmpty() ? option.value : option.choices;
        QString word = dashed(option.names.first()) % (value.isEmpty() ? QString() : u' ' + value);
        if (!option.required)
            word = u'[' + word + u']';
        if (columns(lines.last()) + 1 + columns(word) > HelpWidth)
            lines << QString(columns(start) + 1, u' ') + word;
        else
            lines.last() += u' ' + word;
    }
    return say(u"プリント（紙の問題と解答）:\n"_s,
               u"Worksheet (questions and answers on paper):\n"_s) %
           lines.join(u'\n') % u'\n' % optionRows(table, Use::Worksheet);
}

// The whole help: the window's options, then the worksheet's.
QString help(const QList<OptionText> &table)
{
    return say(u"使い方: luminado [オプション]\n"_s, u"Usage: luminado [options]\n"_s) %
           say(u"比例と反比例のドリル。問題を順に出し、教室のみんなが声に出して答えます。"_s,
               u"A timed drill on direct and inverse proportion for the classroom."_s) %
           u"\n\n"_s % say(u"オプション:\n"_s, u"Options:\n"_s) % optionRows(table, Use::Window) %
           u'\n' % worksheetHelp(table);
}

// The line under a mistake in the window's options.
QString windowUsage(const QList<OptionText> &table)
{
    QString usage = say(u"使い方: luminado"_s, u"Usage: luminado"_s);
    for (const OptionText &option : table)
        if (usedFor(option, Use::Window))
            usage += u" ["_s % dashed(option.names.first()) % u']';
    return usage;
}

QString unexpected(const QStringList &positional)
{
    return say(u"余分な引数があります: "_s, u"unexpected argument: "_s) % positional.join(u' ');
}

// Whether the command line asks for a worksheet: --worksheet KIND or --worksheet=KIND, with one
// dash as well.
bool asksForWorksheet(const QStringList &args)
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
        if (!survivesEncoding(QByteArray(argv[i])))
            return say(u"UTF-8 として正しくない名前は、別の名前として読まれるので使えません: "_s,
                       u"not valid UTF-8, so it would be read as another name: "_s) %
                   shownName(QByteArray(argv[i]));
    }
    return std::nullopt;
}

// Whether Qt can open a window: a platform named on the command line or in the environment,
// or a display of either kind.
bool graphical(bool platformNamed)
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformNamed ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void setUp(QCommandLineParser &parser, const QList<QCommandLineOption> &options)
{
    // "-fullscreen" is "--fullscreen" and "-output" is "--output", as Qt's own options are;
    // an unknown word after one dash is one unknown option, not a row of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options);
}

std::optional<int> readWorksheet(int argc, char *argv[], const QList<OptionText> &table,
                                 const Arguments &arguments, CommandLine &line)
{
    if (const auto why = unfaithful(argc, argv))
        return refuse(*why);
    const QList<QCommandLineOption> options = optionsFor(table, Use::Worksheet);
    QCommandLineParser parser;
    setUp(parser, options);
    if (!parser.parse(arguments.own))
        return refuse(parseFault(parser, options, arguments.own));
    if (parser.isSet(u"help"_s)) {
        printText(stdout, worksheetHelp(table));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(unexpected(parser.positionalArguments()));
    const auto given = [&parser](const QString &name) -> std::optional<QString> {
        if (!parser.isSet(name))
            return std::nullopt;
        return parser.value(name);
    };
    WorksheetRequest &request = line.worksheet.emplace();
    request.kind = parser.value(u"worksheet"_s);
    request.count = given(u"count"_s);
    request.paper = given(u"paper"_s);
    request.seed = given(u"seed"_s);
    request.answers = given(u"answers"_s);
    request.noAnswers = parser.isSet(u"no-answers"_s);
    request.output = parser.value(u"output"_s);
    return std::nullopt;
}

std::optional<int> readWindow(int argc, char *argv[], const QList<OptionText> &table,
                              CommandLine &line)
{
    const QList<QCommandLineOption> options = optionsFor(table, Use::Window);
    // Qt's own options, with their values, are Qt's to read once the window's application is
    // made.
    const Arguments arguments = readArguments(argc, argv, options);
    QCommandLineParser parser;
    setUp(parser, options);
    if (!parser.parse(arguments.own)) {
        printText(stderr, u"luminado: "_s % parseFault(parser, options, arguments.own) % u'\n' %
                              windowUsage(table) % u'\n');
        return 1;
    }
    if (!parser.positionalArguments().isEmpty()) {
        printText(stderr, u"luminado: "_s % unexpected(parser.positionalArguments()) % u'\n' %
                              windowUsage(table) % u'\n');
        return 1;
    }
    if (parser.isSet(u"help"_s)) {
        printText(stdout, help(table));
        return 0;
    }
    if (parser.isSet(u"version"_s)) {
        printText(stdout, u"luminado 1.00\n"_s);
        return 0;
    }
    if (!graphical(arguments.platformNamed)) {
        printText(
            stderr,
            say(u"luminado: ウィンドウを開くには、グラフィカルなセッション（X11 か Wayland）が必要です。\n"_s,
                u"luminado: needs a graphical session (X11 or Wayland) to open its "
                u"window.\n"_s));
        return 1;
    }
    line.fullScreen = parser.isSet(u"fullscreen"_s);
    return std::nullopt;
}

} // namespace

std::optional<int> readCommandLine(int argc, char *argv[], CommandLine &line)
{
    const QList<OptionText> table = optionTable();
    // Read with the worksheet's options, whose values are never taken for Qt's: the sheet
    // opens no window, and Qt's options are passed over.
    const Arguments sheet = readArguments(argc, argv, optionsFor(table, Use::Worksheet));
    if (asksForWorksheet(sheet.own))
        return readWorksheet(argc, argv, table, sheet, line);
    return readWindow(argc, argv, table, line);
}
