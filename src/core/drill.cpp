// Pacing helpers: the pace from its text, the cue, the draws.
#include "drill.h"

#include "clock.h"
#include "controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t PaceMs(QStringView seconds)
{
    const double ms = TextValue(seconds) * 1000.0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    if (std::isnan(ms))
        return 0;
    if (ms <= lowest)
        return std::numeric_limits<int32_t>::min();
    if (ms >= highest)
        return std::numeric_limits<int32_t>::max();
    // The default rounding mode rounds halves to even, as the pace must.
    return int32_t(std::nearbyint(ms));
}

int32_t Int(float value)
{
    return int32_t(std::floor(value));
}

int32_t Int(float v, int k, int m)
{
    return std::clamp(Int(v * float(k) + float(m)), m, m + k - 1);
}

Drill::Drill(Seams seams) : runs(*seams.clock), m_seams(std::move(seams)) {}

float Drill::NextRandom()
{
    return m_seams.random();
}

int32_t Drill::PaceMs() const
{
    return ::PaceMs(m_seams.controls->Combo1());
}

void Drill::Cue()
{
    if (m_seams.controls->Check2() == 0 && m_seams.beep)
        m_seams.beep();
}

int16_t Drill::Check1() const
{
    return m_seams.controls->Check1();
}
