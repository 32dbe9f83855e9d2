// A scale factor below 1 asked of Qt, drawn by the window's own zoom instead.
#pragma once

// Qt lays a window out at QT_SCALE_FACTOR whatever it is, but its painter draws at no less than
// one device pixel to a pixel: below 1, every control is painted larger than the window it
// stands in, cut off at its edge, and what is left unpainted of the window's buffer shows black.
// Made before the application, this takes such a factor from the environment, so that Qt draws
// at its own scale, and keeps it for the window, which opens that much smaller and draws its
// layout at that zoom, as it does in a small full screen. A factor of 1 or more stays Qt's.
class SmallScaleFactor {
public:
    SmallScaleFactor();
    // The factor taken, or 1.
    double factor() const { return m_factor; }

private:
    double m_factor = 1;
};
