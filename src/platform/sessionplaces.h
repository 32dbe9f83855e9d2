// The runtime directory and the session bus that the program's libraries use.
#pragma once

#include <string>

// Qt, the sound library and the bus library each make a place of their own where the session
// gives none, and leave it behind: Qt a runtime directory in the temporary folder (saying so on
// every run), the sound library a directory in HOME linked to another in the temporary folder,
// the bus library a bus of its own that goes on running after the program, noted in HOME. Made
// first in main, this gives them the session's own places, or else a private runtime directory
// removed when the program ends, and no bus where the session has none.
class SessionPlaces {
public:
    // Sets the environment: call it first, before any thread or library reads it.
    SessionPlaces();
    // Removes the private runtime directory, if one was made, with what the libraries put in it.
    ~SessionPlaces();
    SessionPlaces(const SessionPlaces &) = delete;
    SessionPlaces &operator=(const SessionPlaces &) = delete;

private:
    void startKeeper();

    std::string m_private;
    // The pipe to a process of its own that removes the private directory should the program end
    // without its destructor (a signal, a crash): its end is the program's.
    int m_keeper = -1;
};
