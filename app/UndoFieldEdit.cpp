#include "UndoFieldEdit.h"

#include "data/datamodule.h"

#include <QCoreApplication>

namespace lexifold {

TUndoFieldEdit::TUndoFieldEdit(TDM &dm, qint64 id, QString field, QString before, QString after)
    : m_dm(dm), m_id(id), m_field(std::move(field)), m_before(std::move(before)), m_after(std::move(after))
{
    setText(QCoreApplication::translate("TUndoFieldEdit", "edit of phrase %1").arg(m_id));
}

bool TUndoFieldEdit::IsPhraseField(const QString &field)
{
    return field == u"DstWord" || field == u"SrcWord" || field == u"Token";
}

void TUndoFieldEdit::undo()
{
    Write(m_before);
}

void TUndoFieldEdit::redo()
{
    if (std::exchange(m_done, false))
        return;
    Write(m_after);
}

void TUndoFieldEdit::Write(const QString &text)
{
    Dataset &words = m_dm.WordsList;
    if (words.IsOpen() && words.Locate(QStringLiteral("id"), QString::number(m_id))) {
        // Through the list, so the grid shows it and the phrase writers store it.
        if (!words.IsEditing())
            words.Edit();
        words.SetFieldAsString(m_field, text);
        words.Post();
        return;
    }
    if (IsPhraseField(m_field)) // the field names a column of ours, never the user's text
        m_dm.RunCommand(QStringLiteral("update WordsList set %1=?, Changes=Changes+1 where id=?").arg(m_field),
                        {text, m_id});
}

} // namespace lexifold
