#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace lexifold {

/// The open-file dialog and the folder pickers. Tests queue the answers in advance (a path, or
/// nothing for a cancelled dialog), so no dialog ever blocks them.
class TOpenDialogEx {
public:
    /// The open-file dialog with the program's filters, starting in a folder (the working
    /// folder when empty); nothing when cancelled.
    static std::optional<QString> Execute(QWidget *parent, const QString &start);
    /// The dialog for an exchange file (PO, XLIFF): one to open or one to save as, with the
    /// format's filter (e.g. "PO files (*.po)"); nothing when cancelled.
    static std::optional<QString> ExchangeFile(QWidget *parent, bool save, const QString &start, const QString &filter);
    /// A folder picker starting at a folder; nothing when cancelled.
    static std::optional<QString> BrowseFolder(QWidget *parent, const QString &title, const QString &start);

    /// The filter entries, first chosen at start.
    static QStringList Filters();

    /// Test mode: dialogs are not shown; each call takes the next queued answer (cancel when
    /// none is left) and its title and start folder are recorded.
    static void SetTestMode(bool on);
    static void QueueAnswer(const std::optional<QString> &answer);
    static QStringList TakeAsked();
    static QStringList TakeStartFolders();
};

} // namespace lexifold
