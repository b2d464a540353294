/*
 * Shows error, information and yes/no boxes, or in test mode records their texts and returns at
 * once. The variables below are shared by all callers, so a test's settings stay in force until
 * they are set again.
 */
#include "MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace lexifold {

namespace {
bool testMode = false;
// Not used up by Confirm: it answers each question until SetNextAnswer changes it.
bool nextAnswer = true;
QStringList shown;
} // namespace

void TMessageBox::Error(QWidget *parent, const QString &text)
{
    if (testMode) {
        shown << text;
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("Lexifold"), text);
}

void TMessageBox::Information(QWidget *parent, const QString &title, const QString &text)
{
    if (testMode) {
        shown << text;
        return;
    }
    QMessageBox::information(parent, title, text);
}

bool TMessageBox::Confirm(QWidget *parent, const QString &text)
{
    if (testMode) {
        shown << text;
        return nextAnswer;
    }
    return QMessageBox::question(parent, QCoreApplication::translate("lexifold::TMessageBox", "Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void TMessageBox::SetTestMode(bool on)
{
    testMode = on;
}

void TMessageBox::SetNextAnswer(bool yes)
{
    nextAnswer = yes;
}

QStringList TMessageBox::TakeShown()
{
    // Leaves the list empty, so the next call returns only newer texts.
    return std::exchange(shown, {});
}

} // namespace lexifold
