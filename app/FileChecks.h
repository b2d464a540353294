#pragma once

#include "commands/PhraseChecks.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

namespace lexifold {

class TDBGrid;
class TProblemList;
class TProblemMarker;
class TProjectFit;
class TWindowState;

/// The quality checks in the window: the problem list of the current file, the markers on the
/// phrase grid (kept up to date as phrases change) and "fits the file" / "Escape for the file"
/// for the current phrase. Errors of the markers' quiet re-check leave the markers empty; the
/// command that lists the problems raises them.
class TFileChecks : public QObject {
    Q_OBJECT
public:
    TFileChecks(TWindowState &state, TDBGrid *phraseGrid, int idColumn, QWidget *window);
    ~TFileChecks() override;

    TProblemList *List = nullptr;

    /// Actions > "Check the file": lists the current file's problems and shows the list;
    /// returns how many there are.
    int CheckCurrentFile();
    /// The problems of a phrase found by the last check, one per line.
    QString ProblemsOf(qint64 id) const;
    /// Whether a translation fits where the current phrase stands; nothing where it cannot be
    /// tried (no phrase, a blank translation, a phrase its file no longer holds).
    std::optional<bool> FitsCurrent(const QString &translation);
    /// "Escape for the file" for the current phrase: the escaped translation, when it does not
    /// fit as it stands and does once escaped.
    std::optional<QString> EscapedCurrent(const QString &translation);
    /// The grid's pop-up "Escape for the file": stores the current phrase's translation escaped.
    /// Returns false when there is nothing to escape.
    bool EscapeCurrentPhrase();

private:
    /// The phrase grid's cell editor tells, while typed into, whether the translation fits.
    void MarkCellEditor(QWidget *editor, int row, const QString &field);
    /// The expression or its escaping rule changed: what fits is told anew.
    void ExpressionChanged();
    void ScheduleRecheck();
    void Recheck();
    TCheckResult Run();
    TProjectFit &Fit();

    TWindowState &m_state;
    TDBGrid *m_grid;
    TProblemMarker *m_marker;
    QHash<qint64, QStringList> m_problems;
    std::unique_ptr<TProjectFit> m_fit;
    bool m_recheckPending = false;
};

} // namespace lexifold
