// The drill session: a Drill on a clock and draws of its own, with its tables filled.
#include "drillsession.h"

#include "core/controls.h"
#include "drillrun.h"
#include "modetable.h"
#include "tables/inversetables.h"

#include <iterator>
#include <utility>

DrillSession::DrillSession(Parts parts, QObject *parent)
    : QObject(parent), m_clock(std::move(parts.clock)), m_random(std::move(parts.random)),
      m_sheetNumber(std::move(parts.sheetNumber)),
      m_drill(Drill::Seams{parts.controls, m_clock.get(), [this] { return draw(); },
                           std::move(parts.beep)})
{
    fillInverseTables(m_drill);
    m_drill.runs.setBusyChanged([this](bool busy) { Q_EMIT busyChanged(busy); });
    // A run ended wherever it lay takes its source with it.
    m_drill.runs.setRunEnded([this](std::size_t below) {
        if (below < m_sources.size())
            m_sources.erase(m_sources.begin() + std::ptrdiff_t(below));
    });
}

DrillSession::~DrillSession()
{
    // The runs go before the clock they wait on.
    m_drill.runs.setBusyChanged(nullptr);
    m_drill.runs.setRunEnded(nullptr);
    m_drill.runs.clear();
}

float DrillSession::draw()
{
    if (m_random)
        return m_random();
    // Only the top run goes on, and the window starts a run only while every run stands at its
    // wait: the one drawing is the last one started that has not ended.
    Q_ASSERT(!m_sources.empty());
    return m_sources.back()();
}

void DrillSession::start()
{
    // A session on a test's script has no numbers to give.
    Q_ASSERT(m_random || m_sheetNumber);
    const uint32_t number = m_sheetNumber ? m_sheetNumber() : 0;
    m_sources.emplace_back(number);
    // The kind and the count as the run reads them.
    std::optional<NumberedDrill> numbered;
    const Controls &controls = m_drill.controls();
    if (const ModeRow *row = selectedMode(controls)) {
        if (const int64_t count = lastQuestion(TextValue(controls.Combo2())); count >= 1)
            numbered = NumberedDrill{optionOf(row->kind), count, number, m_drill.LastValueX};
    }
    if (numbered)
        m_lastDrill = numbered;
    m_drill.runs.push(drillRun(m_drill));
    if (numbered)
        Q_EMIT drillStarted(*numbered);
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
    m_sources.clear();
}
