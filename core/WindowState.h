#pragma once

#include "data/datamodule.h"
#include "regex/RegExpr.h"
#include "scan/EasyFileSearch.h"

namespace lexifold {

/// What the main window works on beside its widgets: the data module, the one expression engine
/// every command searches with, and the file search component. The desktop program holds one
/// beside its window (it outlives the window), lexifold-cli one of its own; commands take it as
/// their first argument.
class TWindowState {
public:
    /// Without a view the data module's own plain view serves.
    explicit TWindowState(TMainView *view = nullptr);
    TWindowState(const TWindowState &) = delete;
    TWindowState &operator=(const TWindowState &) = delete;

    TDM DM;
    TRegExpr FRegExpr;
    TEasyFileSearch FileSearch;

    TMainView &View() const { return *DM.View; }
    /// Gives the engine its expression, read in the current project's code page (\xNN); it is
    /// compiled at the next search.
    void AssignExpression(const QString &text)
    {
        FollowProjectCodePage();
        FRegExpr.SetExpression(text);
    }
    /// Makes the engine read \xNN as the current project's code page has it (see CodePageHighBytes).
    void FollowProjectCodePage();

private:
    QString m_codePage; // the code page the engine's \xNN follows
};

/// Makes a window the state's view for as long as it lives; then the data module's own plain
/// view serves again. So the state can outlive the window, whose widgets watch the data module
/// until they are gone.
class TAttachedView {
public:
    TAttachedView(TWindowState &state, TMainView &view) : m_dm(state.DM) { m_dm.View = &view; }
    ~TAttachedView() { m_dm.View = &m_dm.OwnView; }
    TAttachedView(const TAttachedView &) = delete;
    TAttachedView &operator=(const TAttachedView &) = delete;

private:
    TDM &m_dm;
};

} // namespace lexifold
