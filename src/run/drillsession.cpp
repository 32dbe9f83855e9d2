// The drill session: a Drill on a clock and draws of its own, with its tables filled.
#include "drillsession.h"

#include "drillrun.h"
#include "tables/inversetables.h"

#include <utility>

DrillSession::DrillSession(Parts parts, QObject *parent)
    : QObject(parent), m_clock(std::move(parts.clock)), m_random(std::move(parts.random)),
      m_drill(Drill::Seams{parts.controls, m_clock.get(), [this] { return m_random(); },
                           std::move(parts.beep)})
{
    FillInverseTables(m_drill);
    m_drill.runs.setBusyChanged([this](bool busy) { Q_EMIT busyChanged(busy); });
}

DrillSession::~DrillSession()
{
    // The runs go before the clock they wait on.
    m_drill.runs.setBusyChanged(nullptr);
    m_drill.runs.clear();
}

void DrillSession::start()
{
    m_drill.runs.push(DrillRun(m_drill));
}

void DrillSession::setPaused(bool paused)
{
    if (paused == m_drill.paused())
        return;
    m_drill.setPaused(paused);
    Q_EMIT pausedChanged(paused);
}

bool DrillSession::step()
{
    return m_drill.runs.skipWait();
}

void DrillSession::quit()
{
    m_drill.runs.clear();
}
