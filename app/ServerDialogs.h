#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace lexifold {

class TDM;

/// The window's questions about a store on a PostgreSQL server: its address ("Connect to
/// server...") and the password the server asks for. A password typed is handed to the
/// connection and kept nowhere else.
class TServerDialogs {
    Q_DECLARE_TR_FUNCTIONS(TServerDialogs)
public:
    /// The address the user gives, starting from `current`; nothing when cancelled.
    static std::optional<QString> AskAddress(QWidget *parent, const QString &current);
    /// Connects the data module to the location; when a server asks for a password it was
    /// not given (by PGPASSWORD or the password file), asks for one and tries once more with
    /// it. Raises the connection's error, also when the question is cancelled.
    static void Connect(QWidget *parent, TDM &dm, const QString &location);

    /// Test mode: no dialog is shown; each question takes the next answer (none left: cancelled).
    static void SetTestAnswers(const QStringList &answers);
    /// The questions asked in test mode, in order.
    static QStringList TakeAsked();
};

} // namespace lexifold
