// The messages of a missing face.
#include "missingface.h"

#include "say.h"

using namespace Qt::StringLiterals;

// Builds the texts around FacePackage: say() picks one language for each terminal line before the
// package name goes in, while the window's notice holds both languages.
QString missingFaceLine()
{
    return say(u"luminado: 日本語の書体（IPAPGothic など）がないため、文字が四角になります。%1 を"
               u"インストールしてください"_s,
               u"luminado: no Japanese face (IPAPGothic or the like) is installed and the text "
               u"shows as "
               u"boxes: install %1"_s)
        .arg(FacePackage);
}

QString missingFaceSheetLine()
{
    // Both languages need their %1, since arg() runs on whichever was picked.
    return say(u"luminado: 日本語の書体（IPAPGothic など）がないため、プリントを作れません。%1 を"
               u"インストールしてください"_s,
               u"luminado: no Japanese face (IPAPGothic or the like) is installed, so no worksheet "
               u"is "
               u"made: install %1"_s)
        .arg(FacePackage);
}

QString missingFaceNotice()
{
    // The adjacent literals join before arg() runs, so one call fills both %1, in the sentence and
    // in the command.
    return u"日本語の書体（IPAPGothic など）がないため、文字が四角になります。\n"
           u"%1 をインストールしてください:\n\n"
           u"    sudo apt install %1\n\n"
           u"No Japanese face (IPAPGothic or the like) is installed, so the text shows as "
           u"boxes. Install it with the command above."_s.arg(FacePackage);
}
