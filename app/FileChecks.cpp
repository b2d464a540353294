/*
 * Runs the quality checks on the current file and spreads the results to the problem list, the
 * grid markers and the cell editor. Dataset signals pass through ScheduleRecheck, which folds them
 * into a single Recheck from the event loop; that calls Run, as CheckCurrentFile does, and Run
 * refills m_problems, from which the markers read. Fit builds m_fit on first use and keeps it for
 * repeated questions until Run or ExpressionChanged drops it.
 */
#include "FileChecks.h"

#include "CellFitMark.h"
#include "DBGrid.h"
#include "Error.h"
#include "ProblemList.h"
#include "ProblemMarker.h"
#include "WindowState.h"
#include "commands/PhraseFit.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>

namespace lexifold {

namespace {

qint64 CurrentId(const Dataset &dataset)
{
    // 0 stands for no record, so callers test for an id above 0; text that is no number also gives
    // 0.
    return dataset.IsOpen() && dataset.CurrentRow() >= 0 ? dataset.FieldAsString(QStringLiteral("id")).toLongLong() : 0;
}

} // namespace

TFileChecks::TFileChecks(TWindowState &state, TDBGrid *phraseGrid, int idColumn, QWidget *window)
    : QObject(window), m_state(state), m_grid(phraseGrid)
{
    List = new TProblemList(window);
    if (auto *main = qobject_cast<QMainWindow *>(window))
        main->addDockWidget(Qt::BottomDockWidgetArea, List);
    List->hide();
    m_marker = new TProblemMarker(
        idColumn, [this](qint64 id) { return ProblemsOf(id); }, this);
    // A Qt view does not take ownership of its delegate, so the marker has this object as its
    // parent.
    m_grid->setItemDelegate(m_marker);
    // The markers follow the phrases: a new file, a post, a command's changes.
    Dataset &words = m_state.DM.WordsList;
    connect(&words, &Dataset::Reset, this, &TFileChecks::ScheduleRecheck);
    connect(&words, &Dataset::RowChanged, this, &TFileChecks::ScheduleRecheck);
    connect(&words, &Dataset::RowInserted, this, &TFileChecks::ScheduleRecheck);
    connect(&words, &Dataset::RowRemoved, this, &TFileChecks::ScheduleRecheck);
    Dataset &expressions = m_state.DM.RegExpr;
    connect(&expressions, &Dataset::Reset, this, &TFileChecks::ExpressionChanged);
    connect(&expressions, &Dataset::CurrentChanged, this, &TFileChecks::ExpressionChanged);
    connect(&expressions, &Dataset::RowChanged, this, &TFileChecks::ExpressionChanged);
    connect(m_grid, &TDBGrid::EditorOpened, this, &TFileChecks::MarkCellEditor);
}

// Defined here because unique_ptr needs the full TProjectFit to delete it, and the header only
// declares that class.
TFileChecks::~TFileChecks() = default;

TProjectFit &TFileChecks::Fit()
{
    if (!m_fit)
        m_fit = std::make_unique<TProjectFit>(m_state);
    return *m_fit;
}

TCheckResult TFileChecks::Run()
{
    m_fit.reset(); // the file, the expression or its rule may have changed since
    const Dataset &files = m_state.DM.FileName;
    TCheckResult result;
    // Without a current file the result stays empty, which also clears the markers below.
    if (CurrentId(files) > 0 && m_state.DM.ProductsList.IsOpen())
        result = CheckPhrases(m_state, CurrentId(files));
    m_problems.clear();
    // + binds tighter than <<, so each problem becomes one entry: a phrase failing two checks gets
    // two lines in ProblemsOf.
    for (const TPhraseProblem &p : std::as_const(result.Problems))
        m_problems[p.Id] << p.Check + QStringLiteral(": ") + p.Detail;
    m_grid->viewport()->update();
    return result;
}

int TFileChecks::CheckCurrentFile()
{
    const TCheckResult result = Run();
    // The list is filled and shown before file errors are raised, so the problems found stay
    // visible beside the error.
    List->Show(result.Problems);
    List->show();
    List->raise();
    if (!result.FileErrors.isEmpty())
        throw Error(result.FileErrors.join(u'\n'));
    return int(result.Problems.size());
}

void TFileChecks::MarkCellEditor(QWidget *editor, int row, const QString &field)
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || field != QLatin1String("DstWord"))
        return;
    // The phrase is taken as the editor opens: the row may move while it is typed into.
    const Dataset &words = m_state.DM.WordsList;
    const QStringList names = words.FieldNames();
    const qint64 fileId = words.Value(row, int(names.indexOf(QStringLiteral("FileNameID")))).toLongLong();
    const QString token = words.Value(row, int(names.indexOf(QStringLiteral("Token")))).toString();
    const QString srcWord = words.Value(row, int(names.indexOf(QStringLiteral("SrcWord")))).toString();
    // Fit() is called anew for each text tried and its reference is not kept, as Run may delete
    // the object while the cell is open.
    new TCellFitMark(line, [this, fileId, token, srcWord](const QString &typed) {
        return Fit().Fits(fileId, token, srcWord, typed);
    });
}

void TFileChecks::ExpressionChanged()
{
    m_fit.reset();
    ScheduleRecheck();
}

void TFileChecks::ScheduleRecheck()
{
    if (m_recheckPending)
        return;
    m_recheckPending = true;
    // A zero timer fires once the running code returns to the event loop: 200 rows changed in one
    // go cause one check.
    QTimer::singleShot(0, this, &TFileChecks::Recheck);
}

void TFileChecks::Recheck()
{
    // Cleared first, or ScheduleRecheck would return at once in the busy case and no check would
    // run again.
    m_recheckPending = false;
    if (m_state.DM.FBusy) {
        ScheduleRecheck(); // a run or a bulk command is under way: after it
        return;
    }
    try {
        const TCheckResult result = Run();
        if (List->isVisible())
            List->Show(result.Problems);
    } catch (const Error &) {
        m_problems.clear(); // markers only: the check command shows the error
        m_grid->viewport()->update();
    }
}

QString TFileChecks::ProblemsOf(qint64 id) const
{
    return m_problems.value(id).join(u'\n');
}

std::optional<bool> TFileChecks::FitsCurrent(const QString &translation)
{
    const Dataset &words = m_state.DM.WordsList;
    if (CurrentId(words) <= 0)
        return std::nullopt;
    return Fit().Fits(words.FieldAsString(QStringLiteral("FileNameID")).toLongLong(),
                      words.FieldAsString(QStringLiteral("Token")), words.FieldAsString(QStringLiteral("SrcWord")),
                      translation);
}

std::optional<QString> TFileChecks::EscapedCurrent(const QString &translation)
{
    const Dataset &words = m_state.DM.WordsList;
    if (CurrentId(words) <= 0)
        return std::nullopt;
    return Fit().EscapedToFit(words.FieldAsString(QStringLiteral("FileNameID")).toLongLong(),
                              words.FieldAsString(QStringLiteral("Token")),
                              words.FieldAsString(QStringLiteral("SrcWord")), translation);
}

bool TFileChecks::EscapeCurrentPhrase()
{
    Dataset &words = m_state.DM.WordsList;
    if (CurrentId(words) <= 0)
        return false;
    // Asked before Edit, so a phrase with nothing to escape is not put into the edit state.
    const std::optional<QString> escaped = EscapedCurrent(words.FieldAsString(QStringLiteral("DstWord")));
    if (!escaped)
        return false;
    words.Edit();
    words.SetFieldAsString(QStringLiteral("DstWord"), *escaped);
    words.Post();
    return true;
}

} // namespace lexifold
