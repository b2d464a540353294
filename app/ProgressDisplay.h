#pragma once

#include "commands/Progress.h"

#include <QHash>
#include <QObject>
#include <QTimer>

class QLabel;

namespace lexifold {

class TDM;

/// Shows how far the translation stands: the current file's count in a status bar panel
/// ("120 / 353 translated, 12 to review") and each file's for the file list (FileText, asked
/// anew after FilesCounted). It follows the datasets' change notices, counting once per burst
/// of them.
class TProgressDisplay : public QObject {
    Q_OBJECT
public:
    TProgressDisplay(TDM &dm, QLabel *panel, QObject *parent = nullptr);

    /// The file list's text for a file: "translated / total", empty before it has phrases.
    QString FileText(qint64 fileId) const;
    /// The status bar's text for the current file.
    static QString StatusText(const TProgress &progress);

signals:
    /// The files' counts changed: what FileText gives.
    void FilesCounted();

private:
    void Schedule(bool wholeProject);
    void Refresh();

    TDM &m_dm;
    QLabel *m_panel;
    QTimer m_timer;
    bool m_wholeProject = true;
    QHash<qint64, TProgress> m_byFile;
};

} // namespace lexifold
