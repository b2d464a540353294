#pragma once

#include "data/PhraseState.h"

#include <QString>
#include <array>
#include <memory>

namespace lexifold {

class TBulkUpdate;
class TDM;

/// The walk of a dictionary command over the phrase list: reads its rows and gives them
/// translations. In bulk (TDM::WritesInBulk) a changed row's columns go straight to the store
/// (TBulkUpdate) and into the list's row, with the values the phrase writers would store and
/// show for a post, and the list moves once, at End; a row the store does not hold yet, or one
/// of another project or file, is still posted through the list. Otherwise the walk moves to
/// each row and posts it through the list. The caller holds the cascade, the controls and the
/// transaction, so on both paths the moves are quiet and the list ends on the same row.
class TPhraseTranslations {
public:
    explicit TPhraseTranslations(TDM &dm);
    ~TPhraseTranslations();
    TPhraseTranslations(const TPhraseTranslations &) = delete;
    TPhraseTranslations &operator=(const TPhraseTranslations &) = delete;

    int Count() const;
    QString Source(int row) const;
    QString Translation(int row) const;
    TPhraseState State(int row) const;
    qint64 Id(int row) const;

    /// The walk arrives at a row, as a move of the list there would.
    void Visit(int row);
    /// Gives the row visited last the translation and the state; true when its translation
    /// changed.
    bool Give(const QString &translation, TPhraseState state);
    /// The list stands on the row visited last; `pastLast`: and then moves on past the last row,
    /// as a walk with Next ends.
    void End(bool pastLast);

private:
    bool Stored(int row) const;
    TBulkUpdate &Update(int columns);

    TDM &m_dm;
    bool m_bulk;
    int m_row = -1;
    qint64 m_project = 0;
    qint64 m_file = 0;
    int m_id, m_source, m_translation, m_state, m_previous, m_projectColumn, m_fileColumn;
    std::array<std::unique_ptr<TBulkUpdate>, 8> m_updates; // by the set of columns written
};

} // namespace lexifold
