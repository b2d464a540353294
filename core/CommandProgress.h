#pragma once

#include "MainView.h"

namespace lexifold {

/// What the steps of a bulk command are, for the words of its progress.
enum class TProgressUnit { Files, Phrases };

/// The words for `done` of `count` steps ("phrases done: 3/20").
QString ProgressDoneText(TProgressUnit unit, int done, int count);

/// The progress bar through one bulk command: 0 to the command's count of steps, moved at
/// every hundredth of it (the bar repaints itself, so the window shows it without taking
/// input during the command); back at 0 when the command ends, by an error too. The same
/// progress goes out in words, for a view that writes it rather than drawing a bar.
class TCommandProgress {
public:
    /// count steps of the unit; count 0 is a bar running round, as for a walk.
    TCommandProgress(TMainView &view, int count, TProgressUnit unit) : m_view(view), m_count(count), m_unit(unit)
    {
        m_view.SetProgressRange(0, m_count > 0 ? m_count : kRound);
        m_view.SetProgress(0);
    }
    /// A walk of unknown length, whose bar runs round with each Tick.
    explicit TCommandProgress(TMainView &view) : TCommandProgress(view, 0, TProgressUnit::Files) {}
    ~TCommandProgress()
    {
        m_view.SetProgress(0);
        m_view.SetProgressText(QString());
    }
    TCommandProgress(const TCommandProgress &) = delete;
    TCommandProgress &operator=(const TCommandProgress &) = delete;

    /// `done` of the count are done.
    void Step(int done)
    {
        const int hundredth = m_count * 100 > 0 ? done * 100 / m_count : 100;
        if (hundredth != m_shown) {
            m_shown = hundredth;
            m_view.SetProgress(done);
            m_view.SetProgressText(ProgressDoneText(m_unit, done, m_count));
        }
    }
    /// One more of an unknown number (a file or a folder the walk found).
    void Tick()
    {
        ++m_ticks;
        m_view.SetProgress(m_ticks % (kRound + 1));
        // In words at the first and then at every round of the bar: a walk finds thousands.
        if (m_ticks == 1 || m_ticks % kRound == 0)
            m_view.SetProgressText(FoundText(m_ticks));
    }

private:
    static QString FoundText(int found);

    static constexpr int kRound = 100;
    TMainView &m_view;
    int m_count;
    TProgressUnit m_unit;
    int m_shown = 0;
    int m_ticks = 0;
};

} // namespace lexifold
