#pragma once

#include <QList>
#include <QSqlRecord>
#include <QUndoCommand>

namespace lexifold {

class TDM;

/// "Delete all" of one file's phrases, with the rows it removed: undo stores them again with
/// their ids, redo removes them again. The phrase list is read again when it shows that file.
class TUndoDeleteAll : public QUndoCommand {
public:
    /// Takes the current file's stored phrases, before they are deleted.
    explicit TUndoDeleteAll(TDM &dm);

    int Count() const { return int(m_rows.size()); }
    void undo() override;
    void redo() override;

private:
    void Reload();

    TDM &m_dm;
    QString m_fileId;
    QList<QSqlRecord> m_rows;
    bool m_done = true; // pushed after the delete ran: the first redo has nothing to do
};

} // namespace lexifold
