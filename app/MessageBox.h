#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lexifold {

/// Every message box of the window goes through here, so tests can answer in advance and
/// see what was shown instead of blocking on a modal box.
class TMessageBox {
public:
    static void Error(QWidget *parent, const QString &text);
    static void Information(QWidget *parent, const QString &title, const QString &text);
    /// A yes/no question; true for yes.
    static bool Confirm(QWidget *parent, const QString &text);

    /// Test mode: no box is shown; texts are recorded and Confirm gives the next answer.
    static void SetTestMode(bool on);
    static void SetNextAnswer(bool yes);
    static QStringList TakeShown();
};

} // namespace lexifold
