/*
 * Decides which phrases the grid shows and how their state looks. The two setters store a choice
 * and have the rows filtered again; filterAcceptsRow then asks SourceState or HasProblem, while
 * data gets colours and words through RowState. Filtering works on source rows and data on grid
 * rows, so the two must not be mixed.
 */
#include "PhraseFilter.h"

#include "checks/Check.h"

#include <QBrush>
#include <QColor>

namespace lexifold {

TPhraseFilter::TPhraseFilter(int tokenColumn, int sourceColumn, int translationColumn, int stateColumn, QObject *parent)
    : QSortFilterProxyModel(parent), m_tokenColumn(tokenColumn), m_sourceColumn(sourceColumn),
      m_translationColumn(translationColumn), m_stateColumn(stateColumn)
{}

void TPhraseFilter::SetState(std::optional<TPhraseState> state)
{
    if (state == m_state)
        return;
    m_state = state;
    invalidateFilter();
}

void TPhraseFilter::SetProblemsOnly(bool problemsOnly)
{
    if (problemsOnly == m_problemsOnly)
        return;
    m_problemsOnly = problemsOnly;
    invalidateFilter();
}

bool TPhraseFilter::HasProblem(int sourceRow) const
{
    const auto text = [&](int column) { return sourceModel()->index(sourceRow, column).data(Qt::EditRole).toString(); };
    TCheckedPhrase phrase;
    phrase.Token = text(m_tokenColumn);
    phrase.Source = text(m_sourceColumn);
    phrase.Translation = text(m_translationColumn);
    // A phrase whose state is translated is passed to the checks as meant the way it stands.
    phrase.MeantAsIs = SourceState(sourceRow) == TPhraseState::Translated;
    // Stops at the first problem. A null string means none; an empty string that is not null would
    // count as one.
    for (const auto &check : Checks())
        if (!check->Problem(phrase).isNull())
            return true;
    return false;
}

TPhraseState TPhraseFilter::SourceState(int sourceRow) const
{
    return PhraseStateOf(sourceModel()->index(sourceRow, m_stateColumn).data(Qt::EditRole));
}

TPhraseState TPhraseFilter::RowState(int gridRow) const
{
    // If only source rows 0 and 2 pass, unsorted, grid row 1 maps to source row 2.
    return SourceState(mapToSource(index(gridRow, 0)).row());
}

QString TPhraseFilter::StateText(TPhraseState state)
{
    switch (state) {
    case TPhraseState::NeedsReview:
        return tr("needs review");
    case TPhraseState::Translated:
        return tr("translated");
    case TPhraseState::Untranslated:
        break;
    }
    return tr("untranslated");
}

QVariant TPhraseFilter::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole) {
        // Untranslated rows stand out most, guesses to review less, translated ones not at all.
        switch (RowState(index.row())) {
        case TPhraseState::Untranslated:
            return QBrush(QColor(0xfd, 0xe3, 0xe1));
        case TPhraseState::NeedsReview:
            return QBrush(QColor(0xff, 0xf2, 0xc2));
        case TPhraseState::Translated:
            return QVariant();
        }
    }
    // Only the displayed text is replaced; the edit role still gives the stored value.
    if (role == Qt::DisplayRole && index.column() == m_stateColumn)
        return StateText(RowState(index.row()));
    return QSortFilterProxyModel::data(index, role);
}

bool TPhraseFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // The problem check takes precedence: while it is on, a set state is ignored.
    if (m_problemsOnly)
        return HasProblem(sourceRow);
    return !m_state || SourceState(sourceRow) == *m_state;
}

} // namespace lexifold
