#pragma once

#include <QString>
#include <QStringList>

namespace lexifold {

class TWindowState;
struct TFileInformations;

/// What one scan added to the project's file list.
struct TScanResult {
    int FilesAdded = 0;
    int FoldersAdded = 0;
    /// The folder that could not be listed and ended the walk; empty when the walk was complete.
    QString FailedFolder;
    /// Entries left out because their names are no valid text: no path could name them again.
    QStringList SkippedNames;
};

/// The Scan command: walks the current project's source folder with the mask box's text and
/// the seven search options, and adds one file-list row per reported entry that the project
/// does not list yet; the project's destination folder is left out when it lies below the
/// source folder. Tells the outcome in the message line.
TScanResult ScanFiles(TWindowState &state);

/// The message-line text for a scan's outcome.
QString ScanMessage(const TScanResult &result);

} // namespace lexifold
