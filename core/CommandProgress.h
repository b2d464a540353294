#pragma once

#include "MainView.h"

namespace lexifold {

/// The progress bar through one bulk command: 0 to the command's count of steps, moved at
/// every hundredth of it (the bar repaints itself, so the window shows it without taking
/// input during the command); back at 0 when the command ends, by an error too.
class TCommandProgress {
public:
    /// count 0: a walk of unknown length, whose bar runs round with each Tick.
    TCommandProgress(TMainView &view, int count) : m_view(view), m_count(count)
    {
        m_view.SetProgressRange(0, m_count > 0 ? m_count : kRound);
        m_view.SetProgress(0);
    }
    ~TCommandProgress() { m_view.SetProgress(0); }
    TCommandProgress(const TCommandProgress &) = delete;
    TCommandProgress &operator=(const TCommandProgress &) = delete;

    /// `done` of the count are done.
    void Step(int done)
    {
        const int hundredth = m_count * 100 > 0 ? done * 100 / m_count : 100;
        if (hundredth != m_shown) {
            m_shown = hundredth;
            m_view.SetProgress(done);
        }
    }
    /// One more of an unknown number.
    void Tick()
    {
        ++m_ticks;
        m_view.SetProgress(m_ticks % (kRound + 1));
    }

private:
    static constexpr int kRound = 100;
    TMainView &m_view;
    int m_count;
    int m_shown = 0;
    int m_ticks = 0;
};

} // namespace lexifold
