#pragma once

#include "data/PhraseState.h"

#include <QSortFilterProxyModel>
#include <optional>

namespace lexifold {

/// The phrase grid's rows as the translator asks for them: every phrase or those of one state,
/// each row coloured by its state, the state column shown in words.
class TPhraseFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    /// `stateColumn` is the grid column that shows the State field.
    explicit TPhraseFilter(int stateColumn, QObject *parent = nullptr);

    /// Only phrases in this state; every phrase without one.
    void SetState(std::optional<TPhraseState> state);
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

    int m_stateColumn;
    std::optional<TPhraseState> m_state;
};

} // namespace lexifold
