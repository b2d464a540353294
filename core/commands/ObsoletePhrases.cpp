/*
 * Deletes a project's phrases marked obsolete, or one file's, and returns their number.
 */
#include "commands/ObsoletePhrases.h"

#include "CoreText.h"
#include "Error.h"
#include "data/IntegerText.h"
#include "data/Transaction.h"
#include "data/datamodule.h"

#include <QSqlQuery>

namespace lexifold {

int PurgeObsoletePhrases(TDM &dm, const QString &projectId, const QString &fileId)
{
    // An empty file id means the whole project, so a malformed one is refused here instead of
    // widening the deletion.
    if (!IsIntegerText(projectId) || (!fileId.isEmpty() && !IsIntegerText(fileId)))
        throw Error(TCoreText::tr("There are no phrases to purge: choose a project and one of its files first."));
    QString where = QStringLiteral(" where Obsolete=1 and ProductID=?");
    QVariantList values{projectId.trimmed().toLongLong()};
    if (!fileId.isEmpty()) {
        where += QStringLiteral(" and FileNameID=?");
        values << fileId.trimmed().toLongLong();
    }
    Transaction transaction(dm, Transaction::OnError::RollBack);
    // Count and deletion share one condition, its values and one transaction, so the number
    // returned describes the rows deleted.
    QSqlQuery count = dm.Select(QStringLiteral("select count(*) from WordsList") + where, values);
    const int purged = count.next() ? count.value(0).toInt() : 0;
    // Ends the read before the same table is written.
    count.finish();
    dm.RunCommand(QStringLiteral("delete from WordsList") + where, values);
    transaction.Commit();
    return purged;
}

} // namespace lexifold
