#pragma once

#include "commands/Progress.h"

#include <QHash>
#include <QObject>
#include <QTimer>

class QLabel;

namespace lexifold {

class TDBGrid;
class TDM;

/// Shows how far the translation stands: the current file's count in a status bar panel
/// ("120 / 353 translated, 12 to review") and each file's in a column of the file list. It
/// follows the datasets' change notices, counting once per burst of them.
class TProgressDisplay : public QObject {
    Q_OBJECT
public:
    TProgressDisplay(TDM &dm, QLabel *panel, TDBGrid *files, int filesColumn, QObject *parent = nullptr);

    /// The file list's text for a file: "translated / total", empty before it has phrases.
    QString FileText(qint64 fileId) const;
    /// The status bar's text for the current file.
    static QString StatusText(const TProgress &progress);

private:
    void Schedule(bool wholeProject);
    void Refresh();

    TDM &m_dm;
    QLabel *m_panel;
    TDBGrid *m_files;
    int m_filesColumn;
    QTimer m_timer;
    bool m_wholeProject = true;
    QHash<qint64, TProgress> m_byFile;
};

} // namespace lexifold
