#pragma once

#include "data/PhraseState.h"

#include <QSortFilterProxyModel>
#include <optional>

namespace lexifold {

/// The phrase grid's rows as the translator asks for them: every phrase, those of one state or
/// those a quality check finds a problem with (the checks that need no file: not "fits"); each
/// row coloured by its state, the state column shown in words.
class TPhraseFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    /// The grid columns of the token, the source, the translation and the state.
    TPhraseFilter(int tokenColumn, int sourceColumn, int translationColumn, int stateColumn, QObject *parent = nullptr);

    /// Only phrases in this state; every phrase without one.
    void SetState(std::optional<TPhraseState> state);
    /// Only phrases with a problem (instead of a state).
    void SetProblemsOnly(bool problemsOnly);
    std::optional<TPhraseState> State() const { return m_state; }
    /// The state of the phrase a grid row shows.
    TPhraseState RowState(int gridRow) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    /// The words the grid shows for a state.
    static QString StateText(TPhraseState state);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    TPhraseState SourceState(int sourceRow) const;
    bool HasProblem(int sourceRow) const;

    int m_tokenColumn;
    int m_sourceColumn;
    int m_translationColumn;
    int m_stateColumn;
    std::optional<TPhraseState> m_state;
    bool m_problemsOnly = false;
};

} // namespace lexifold
