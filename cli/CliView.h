#pragma once

#include "PlainView.h"

namespace lexifold {

/// The window interface for the command line: the message line goes to standard error, and
/// progress too when standard error is a terminal.
class TCliView : public TPlainView {
public:
    explicit TCliView(TDM *dm);

    void SetMessage(const QString &text) override;
    void SetProgressText(const QString &text) override;
    /// A progress line of the command line's own ("translate: 3/20 a.php").
    void ShowProgress(const QString &text);
    /// Ends a progress line so that what follows starts on a line of its own.
    void EndProgress();

private:
    bool m_terminal;
    bool m_progressShown = false;
    QString m_lastMessage;
};

} // namespace lexifold
