// What the program says where none of the faces the board was laid out for is installed.
#pragma once

#include <QString>

// The package that installs the board's face.
inline constexpr char16_t FacePackage[] = u"fonts-ipafont-gothic";

// The line on standard error as the window opens without the face, in the user's language.
QString missingFaceLine();

// The line on standard error as the worksheet command ends without a sheet for want of the face.
QString missingFaceSheetLine();

// The window's message: in Japanese, and again in English, which reads in any face, where the
// Japanese comes out as boxes.
QString missingFaceNotice();
