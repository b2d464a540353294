/*
 * Shows Qt's file and folder dialogs and turns a cancelled one into an empty optional, so callers
 * test one result instead of an empty path. The dialog calls first look at a file-wide test flag;
 * when it is set, they record what was asked and take a queued answer without creating a dialog.
 * Flag, queue and records are shared by the whole process, so a test switches the mode on first
 * and queues its answers after that.
 */
#include "unit_DialogsEx.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QList>

namespace lexifold {

namespace {
bool testMode = false;
QList<std::optional<QString>> answers;
QStringList asked;
QStringList startFolders;

// Records the call before answering, so a cancelled dialog shows up in the records too. Title and
// start folder go in together and keep the same index.
std::optional<QString> TestAnswer(const QString &title, const QString &start)
{
    asked << title;
    startFolders << start;
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}
} // namespace

QStringList TOpenDialogEx::Filters()
{
    return {QCoreApplication::translate("lexifold::TOpenDialogEx", "All files (*)"),
            QCoreApplication::translate("lexifold::TOpenDialogEx", "PHP files (*.php *.php3)"),
            QCoreApplication::translate("lexifold::TOpenDialogEx", "Text files (*.txt)")};
}

std::optional<QString> TOpenDialogEx::Execute(QWidget *parent, const QString &start)
{
    const QString title = QCoreApplication::translate("lexifold::TOpenDialogEx", "Open");
    if (testMode)
        return TestAnswer(title, start);
    QFileDialog dialog(parent, title, start);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(Filters());
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Accepting is not enough: the list must hold a path before its first entry is read.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> TOpenDialogEx::ExchangeFile(QWidget *parent, bool save, const QString &start,
                                                   const QString &filter)
{
    const QString title = save ? QCoreApplication::translate("lexifold::TOpenDialogEx", "Export")
                               : QCoreApplication::translate("lexifold::TOpenDialogEx", "Import");
    if (testMode)
        return TestAnswer(title, start);
    const QString path = save ? QFileDialog::getSaveFileName(parent, title, start, filter)
                              : QFileDialog::getOpenFileName(parent, title, start, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// The separator is added to a picked folder that lacks one: "/work/src" becomes "/work/src/",
// while "/" stays as it is. A queued test answer is returned unchanged, so it must carry its own
// separator.
std::optional<QString> TOpenDialogEx::BrowseFolder(QWidget *parent, const QString &title, const QString &start)
{
    if (testMode)
        return TestAnswer(title, start);
    const QString folder = QFileDialog::getExistingDirectory(parent, title, start);
    if (folder.isEmpty())
        return std::nullopt;
    // Stored paths end with a separator: the file list joins folder and name with nothing between.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

void TOpenDialogEx::SetTestMode(bool on)
{
    // Switching either way empties the queue and the records, so answers queued before this call
    // are lost.
    testMode = on;
    answers.clear();
    asked.clear();
    startFolders.clear();
}

void TOpenDialogEx::QueueAnswer(const std::optional<QString> &answer)
{
    answers.append(answer);
}

QStringList TOpenDialogEx::TakeAsked()
{
    return std::exchange(asked, {});
}

QStringList TOpenDialogEx::TakeStartFolders()
{
    return std::exchange(startFolders, {});
}

} // namespace lexifold
