// Fontconfig's start-up, on a thread of its own while the application connects to the display.
#pragma once

#include <QStringList>

#include <thread>

// Fontconfig reads its configuration and the cache of every installed face the first time a
// font is asked for: some ten milliseconds, which the window would otherwise wait for after
// the application has been made. Made before the application, this does that work meanwhile,
// and lists the installed families with the given function, so that the window's face can be
// chosen before Qt has made its own list. wait() returns once it is done, and must be called
// before anything asks for a font, or fontconfig would do the same work twice, on both threads.
class FontconfigWarmUp {
public:
    explicit FontconfigWarmUp(QStringList (*listFamilies)());
    // The installed families, as listFamilies gave them.
    QStringList wait();

private:
    QStringList m_families;
    std::jthread m_thread; // joined by wait(), or as the program ends early
};
