#pragma once

#include "PlainView.h"

#include <functional>

namespace lexifold {

/// The window interface for the command line: the message line goes to standard error, and
/// progress too when standard error is a terminal.
class TCliView : public TPlainView {
public:
    explicit TCliView(TDM *dm);

    void SetSourceText(const QString &text) override;
    void SetMessage(const QString &text) override;
    void SetProgress(int position) override;
    /// A progress line of the command line's own ("translate: 3/20 a.php").
    void ShowProgress(const QString &text);
    /// Ends a progress line so that what follows starts on a line of its own.
    void EndProgress();
    /// Called each time a file's text is loaded into the source view (a command walking the
    /// file list shows its progress with it).
    std::function<void()> SourceLoaded;

private:
    bool m_terminal;
    bool m_progressShown = false;
    QString m_lastMessage;
};

} // namespace lexifold
