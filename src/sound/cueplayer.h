// The cue sound: the program's own playback stream, fed by a worker thread.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

// One stream is opened as the player is made and kept open: a stream opened per cue starts
// late and may lose the first milliseconds. Each cue is handed to the sound server whole, in one
// write, at the moment it is asked for; a cue asked for while another sounds is mixed with what
// is left of it, and that mix replaces what the server holds. The stream carries nothing
// between cues, and the server starts it again only once a cue is there, so a worker held up
// on a busy machine can make a cue late but never cut it in pieces.
//
// In the mixer the stream is "合図" of "比例と反比例" (application.id "luminado", media.role
// "event"). Without a sound server, or while it is gone, play() calls the fallback instead; the
// worker tries the server again every few seconds and at each cue, and the next cue after it
// is back plays on it. Nothing on the calling thread ever waits on the server: a server that
// stalls holds up only the worker, which the player leaves behind when it is destroyed.
class CuePlayer {
public:
    enum class State {
        Opening, // connecting to the sound server; cues asked for now are kept
        Playing, // the stream is open
        Silent,  // no sound server, or it went away: cues go to the fallback
    };

    // Sets what the client library reads from the environment: the stream's properties and, where
    // the user has no cookie, where it is to find none. Call it once before any thread starts, as
    // setenv races with every getenv on another thread; later calls do nothing.
    static void prepareEnvironment();

    // fallback sounds a cue when there is no stream; it is called on the thread that made the
    // player. The environment must have been prepared.
    explicit CuePlayer(std::function<void()> fallback);
    // Lets a cue that has begun end, waiting for the worker a fraction of a second at most.
    ~CuePlayer();
    CuePlayer(const CuePlayer &) = delete;
    CuePlayer &operator=(const CuePlayer &) = delete;

    // Asks for one cue and returns at once; the worker starts it within a few milliseconds.
    // Cues asked for closer together than the tone's length overlap, each on its own time.
    void play();

    State state() const;

    static constexpr int Rate = 48000;

    // What the worker shares with the player; the worker keeps it alive to its own end.
    struct Shared;

private:
    // Lives on the thread that made the player: a fallback posted by the worker is delivered
    // there, and dropped if the player is gone by then.
    QObject m_home;
    std::shared_ptr<Shared> m_shared;
};
