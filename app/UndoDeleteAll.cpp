/*
 * Copies a file's phrase rows from the store when constructed, then puts them back or removes them
 * again through direct SQL. Each direction runs in one transaction and ends with Reload, since the
 * open phrase list does not take part in these statements.
 */
#include "UndoDeleteAll.h"

#include "data/Transaction.h"
#include "data/datamodule.h"

#include <QCoreApplication>
#include <QSqlField>

namespace lexifold {

TUndoDeleteAll::TUndoDeleteAll(TDM &dm) : m_dm(dm)
{
    // A closed project or file list gives an empty id; no rows are read then, and undo and redo
    // have nothing to store or delete.
    const QString project = dm.ProductsList.IsOpen() ? dm.ProductsList.FieldAsString(QStringLiteral("id")) : QString();
    m_fileId = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
    if (!project.isEmpty() && !m_fileId.isEmpty()) {
        QSqlQuery query = dm.Select(QStringLiteral(
                                        "select * from WordsList where ProductID=? and FileNameID=? order by id"),
                                    {project, m_fileId});
        while (query.next())
            m_rows.append(query.record());
    }
    setText(QCoreApplication::translate("TUndoDeleteAll", "Delete all"));
}

void TUndoDeleteAll::undo()
{
    {
        // All of them or none: half a file's phrases back would be a muddle of its own.
        Transaction transaction(m_dm, Transaction::OnError::RollBack);
        for (const QSqlRecord &row : std::as_const(m_rows)) {
            QStringList columns;
            QStringList marks;
            QVariantList values;
            for (int i = 0; i < row.count(); ++i) {
                // Name, mark and value are added in the same pass, so they stay aligned: columns
                // id and Token give "(id,Token) values (?,?)".
                columns << row.fieldName(i); // the store's own column names
                marks << QStringLiteral("?");
                values << row.value(i);
            }
            m_dm.RunCommand(QStringLiteral("insert into WordsList (%1) values (%2)")
                                .arg(columns.join(u','), marks.join(u',')),
                            values);
        }
        transaction.Commit();
    }
    Reload();
}

void TUndoDeleteAll::redo()
{
    // QUndoStack::push calls redo at once; the exchange skips that call and clears the flag for
    // later ones.
    if (std::exchange(m_done, false))
        return;
    {
        Transaction transaction(m_dm, Transaction::OnError::RollBack);
        // Deleted by id, not by file, so phrases added to the file in the meantime stay.
        for (const QSqlRecord &row : std::as_const(m_rows))
            m_dm.RunCommand(QStringLiteral("delete from WordsList where id=?"), {row.value(QStringLiteral("id"))});
        transaction.Commit();
    }
    Reload();
}

void TUndoDeleteAll::Reload()
{
    // When another file is current, its list is left alone and keeps its place.
    if (m_dm.WordsList.IsOpen() && m_dm.FileName.IsOpen()
        && m_dm.FileName.FieldAsString(QStringLiteral("id")) == m_fileId) {
        m_dm.WordsList.Close();
        m_dm.WordsList.Open();
    }
}

} // namespace lexifold
