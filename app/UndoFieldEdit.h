#pragma once

#include <QUndoCommand>

namespace lexifold {

class TDM;

/// One edit of a phrase's field in the grid or the phrase editor, already stored. Undo stores
/// the text before it again, redo the text after it; the phrase becomes current when the list
/// shows it, otherwise the store is written directly.
class TUndoFieldEdit : public QUndoCommand {
public:
    TUndoFieldEdit(TDM &dm, qint64 id, QString field, QString before, QString after);

    void undo() override;
    void redo() override;

    /// The phrase fields an edit of the window may change.
    static bool IsPhraseField(const QString &field);

private:
    void Write(const QString &text);

    TDM &m_dm;
    qint64 m_id;
    QString m_field;
    QString m_before;
    QString m_after;
    bool m_done = true; // pushed after the edit was stored: the first redo has nothing to do
};

} // namespace lexifold
