// A property check for the fuzz targets: a failure prints what broke and aborts, which libFuzzer
// reports as a crash and keeps the input.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void fail(const char *what, QStringView text, double value)
{
    std::fprintf(stderr, "property broken: %s\n  text: \"%s\"\n  value: %.17g\n", what,
                 text.toString().toUtf8().constData(), value);
    std::abort();
}

// The fuzz input as text two ways: its bytes as UTF-16 code units (any of them, lone surrogates
// too) and its bytes decoded as UTF-8 (invalid sequences become U+FFFD).
inline QString asUtf16(const uint8_t *data, std::size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    return text;
}

inline QString asUtf8(const uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace fuzz

#define FUZZ_CHECK(condition, text, value)                                                         \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(#condition, (text), double(value));                                       \
    } while (false)
