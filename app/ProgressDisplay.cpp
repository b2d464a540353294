/*
 * Counts translated phrases per file and shows the current file's count in a label. Dataset
 * signals call Schedule, which only notes how much to count and starts a timer; Refresh then reads
 * the counts into m_byFile, sets the label and emits FilesCounted, after which FileText gives the
 * new numbers.
 */
#include "ProgressDisplay.h"

#include "Error.h"
#include "data/IntegerText.h"
#include "data/datamodule.h"

#include <QLabel>

namespace lexifold {

TProgressDisplay::TProgressDisplay(TDM &dm, QLabel *panel, QObject *parent) : QObject(parent), m_dm(dm), m_panel(panel)
{
    m_timer.setSingleShot(true);
    // An interval of 0 fires when control is back in the event loop, so a burst of signals leads
    // to one count.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &TProgressDisplay::Refresh);
    // A phrase typed or posted changes its own file's count; a new list, file or project may
    // change any.
    for (Dataset *dataset : {&dm.ProductsList, &dm.FileName, &dm.WordsList}) {
        connect(dataset, &Dataset::Reset, this, [this] { Schedule(true); });
        connect(dataset, &Dataset::RowInserted, this, [this] { Schedule(true); });
        connect(dataset, &Dataset::RowRemoved, this, [this] { Schedule(true); });
    }
    connect(&dm.ProductsList, &Dataset::CurrentChanged, this, [this] { Schedule(true); });
    connect(&dm.FileName, &Dataset::CurrentChanged, this, [this] { Schedule(false); });
    connect(&dm.WordsList, &Dataset::RowChanged, this, [this] { Schedule(false); });
}

void TProgressDisplay::Schedule(bool wholeProject)
{
    // A request for the whole project stays until Refresh takes it: a later one for a single file
    // does not narrow it.
    m_wholeProject = m_wholeProject || wholeProject;
    m_timer.start();
}

QString TProgressDisplay::StatusText(const TProgress &progress)
{
    return tr("%1 / %2 translated, %3 to review").arg(progress.Translated).arg(progress.Total).arg(progress.NeedsReview);
}

QString TProgressDisplay::FileText(qint64 fileId) const
{
    const auto it = m_byFile.constFind(fileId);
    // A file not counted, or without phrases, gives no text instead of "0 / 0".
    if (it == m_byFile.cend() || it->Total == 0)
        return QString();
    return QStringLiteral("%1 / %2").arg(it->Translated).arg(it->Total);
}

void TProgressDisplay::Refresh()
{
    // Taken and cleared before the counting, so a request made meanwhile is kept for the next run.
    const bool wholeProject = std::exchange(m_wholeProject, false);
    if (!m_dm.Connected() || !m_dm.ProductsList.IsOpen()) {
        m_panel->clear();
        return;
    }
    const QString project = m_dm.ProductsList.FieldAsString(QStringLiteral("id"));
    const QString file = m_dm.FileName.IsOpen() ? m_dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
    try {
        if (wholeProject) {
            m_byFile.clear();
            if (IsIntegerText(project))
                for (const TFileProgress &f : ProjectProgress(m_dm, project.toLongLong()))
                    m_byFile.insert(f.FileId, f.Counts);
        } else if (IsIntegerText(file)) {
            // Replaces this file's entry alone; the counts of the other files stay.
            m_byFile.insert(file.toLongLong(), FileProgress(m_dm, file.toLongLong()));
        }
    } catch (const Error &) {
        // A store that cannot be read shows no count; the command that reads it next says why.
        m_byFile.clear();
    }
    m_panel->setText(IsIntegerText(file) ? StatusText(m_byFile.value(file.toLongLong())) : QString());
    emit FilesCounted();
}

} // namespace lexifold
