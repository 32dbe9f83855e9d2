// What the program says on its terminal: a text in the user's language, written out at once.
#pragma once

#include <QString>

#include <cstdio>

// ja where the desktop speaks Japanese, en elsewhere.
QString say(const QString &ja, const QString &en);

// Writes a text, in the locale's encoding, at once.
void printText(std::FILE *to, const QString &text);

// Writes a line, in the locale's encoding, at once.
void printLine(std::FILE *to, const QString &text);

// Writes "luminado: why" on standard error and returns 1, the status of a refusal.
int refuse(const QString &why);
