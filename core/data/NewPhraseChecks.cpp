/*
 * Stands in for the store's foreign key checks and insert triggers while new phrase rows are
 * written. Possible comes first, inside the transaction; constructing the object then takes the
 * write lock, and RequireParents relies on that lock when it looks up a file and its project.
 */
#include "data/NewPhraseChecks.h"

#include "CoreText.h"
#include "Error.h"
#include "data/CallerChecks.h"
#include "data/StoreError.h"

#include <sqlite3.h>

namespace lexifold {

namespace {

// The memory's insert triggers on WordsList and the condition each has.
const QStringList kMemoryInsertTriggers{QStringLiteral("MemoryIndexPhraseInsert"),
                                        QStringLiteral("MemoryWordsPhraseInsert")};
// Sought in trigger text that is lower-cased with its blanks collapsed, so it must itself stay in
// that form.
constexpr const char *kMemoryCondition = "when new.state = 2 and new.obsolete = 0 begin";

} // namespace

bool TNewPhraseChecks::Possible(const QSqlDatabase &db)
{
    sqlite3 *handle = SqliteHandle(db);
    if (!handle || sqlite3_get_autocommit(handle) != 0)
        return false;
    bool readable = false;
    // A known name is not enough: a trigger of that name with another condition also leaves the
    // checks to the store.
    for (const TInsertTrigger &trigger : InsertTriggers(db, QStringLiteral("WordsList"), &readable))
        if (!kMemoryInsertTriggers.contains(trigger.name)
            || !trigger.sql.simplified().toLower().contains(QLatin1String(kMemoryCondition)))
            return false;
    return readable;
}

bool TNewPhraseChecks::FiresInsertTriggers(TPhraseState state, bool obsolete)
{
    // The same test as kMemoryCondition, where Translated is 2; the two must change together.
    return state == TPhraseState::Translated && !obsolete;
}

TNewPhraseChecks::TNewPhraseChecks(const QSqlDatabase &db)
    : m_db(db), m_handle(SqliteHandle(db)),
      m_file(db, m_handle,
             QStringLiteral(
                 "select ProductID from FileName where id = ? and ProductID in (select id from ProductsList)"))
{
    TakeWriteLock(m_db, m_handle, QStringLiteral("WordsList"));
}

void TNewPhraseChecks::RequireParents(qint64 project, qint64 file, const QString &path)
{
    // Only the last file is remembered, so rows are best grouped by file: the order A, B, A costs
    // three lookups.
    if (file == m_checked)
        return;
    m_file.Run(file);
    bool there = false;
    while (m_file.Next()) // to its end, so the select holds nothing open
        there = m_file.Integer(0) == project;
    if (!there)
        throw Error(DatabaseFileName(m_db) + QStringLiteral(": ")
                    + TCoreText::tr("FOREIGN KEY constraint failed: %1 is no longer a file of the project (another "
                                    "client deleted it meanwhile); none of its phrases were stored")
                          .arg(path));
    // Set only after success, so a file that failed is looked up again.
    m_checked = file;
}

} // namespace lexifold
