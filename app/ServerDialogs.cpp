/*
 * Asks for a server address or a password and connects the data module. Both prompts go through
 * Ask, which shows an input dialog or, once SetTestAnswers has run, takes the next prepared answer
 * and records the label. An empty optional means a cancelled prompt, while an accepted empty text
 * still counts as an answer.
 */
#include "ServerDialogs.h"

#include "Error.h"
#include "data/DatabaseLocation.h"
#include "data/datamodule.h"

#include <QInputDialog>
#include <QLineEdit>

namespace lexifold {

namespace {

struct TTestMode {
    bool on = false;
    QStringList answers;
    QStringList asked;
};

TTestMode &Test()
{
    static TTestMode mode;
    return mode;
}

std::optional<QString> Ask(QWidget *parent, const QString &title, const QString &label, const QString &text,
                           QLineEdit::EchoMode echo)
{
    if (Test().on) {
        Test().asked << label;
        // Running out of prepared answers acts like a cancelled dialog.
        if (Test().answers.isEmpty())
            return std::nullopt;
        return Test().answers.takeFirst();
    }
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, title, label, echo, text, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

} // namespace

std::optional<QString> TServerDialogs::AskAddress(QWidget *parent, const QString &current)
{
    const QString start = current.isEmpty() ? QStringLiteral("postgresql://USER@HOST:5432/lexifold") : current;
    const std::optional<QString> address
        = Ask(parent, tr("Connect to server"),
              tr("The PostgreSQL server's address, e.g. postgresql://USER@HOST:5432/DATABASE?sslmode=require or "
                 "postgresql://USER@/DATABASE?host=/socket/folder:"),
              start, QLineEdit::Normal);
    if (!address)
        return std::nullopt;
    return address->trimmed();
}

void TServerDialogs::Connect(QWidget *parent, TDM &dm, const QString &location)
{
    try {
        dm.Connect(location);
    } catch (const Error &e) {
        // Other errors, and locations that are not server addresses, go to the caller without a
        // prompt.
        if (!IsServerAddress(location) || !AsksForPassword(e.message()))
            throw;
        const std::optional<QString> password
            = Ask(parent, tr("Password"), tr("The server %1 asks for a password:").arg(ShownLocation(location)),
                  QString(), QLineEdit::Password);
        // Cancelling passes on the first attempt's error, which is still being handled here.
        if (!password)
            throw;
        // An error from this second attempt goes straight to the caller; there is no further
        // prompt.
        dm.Connect(location, *password);
    }
}

void TServerDialogs::SetTestAnswers(const QStringList &answers)
{
    Test().on = true;
    Test().answers = answers;
    Test().asked.clear();
}

QStringList TServerDialogs::TakeAsked()
{
    // Hands over the recorded labels and leaves the list empty.
    return std::exchange(Test().asked, {});
}

} // namespace lexifold
