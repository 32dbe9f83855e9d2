// What the drill reads from the window: each call is a fresh read of the control.
#pragma once

#include <QString>

#include <cstdint>

class Controls {
public:
    virtual ~Controls() = default;
    virtual bool Option1(int index) const = 0; // whether that option button is selected
    virtual QString Combo1() const = 0;        // the pace in seconds, as typed
    virtual QString Combo2() const = 0;        // the number of questions, as typed
    virtual int16_t Check1() const = 0;        // 1 when answers are shown
    virtual int16_t Check2() const = 0;        // 1 when the cue is muted
};
