#include "data/NewPhraseChecks.h"

#include "CoreText.h"
#include "Error.h"
#include "data/StoreError.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

namespace lexifold {

namespace {

// The memory's insert triggers on WordsList and the condition each has.
const QStringList kMemoryInsertTriggers{QStringLiteral("MemoryIndexPhraseInsert"),
                                        QStringLiteral("MemoryWordsPhraseInsert")};
constexpr const char *kMemoryCondition = "when new.state = 2 and new.obsolete = 0 begin";

// The event a trigger's text fires on ("insert", "update", "delete"), empty when the text is
// not read here.
QString TriggerEvent(const QString &sql)
{
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^\s*create\s+(?:temp\s+|temporary\s+)?trigger\s+(?:if\s+not\s+exists\s+)?)"
            R"((?:(?:"(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`|\w+)\s*\.\s*)?(?:"(?:[^"]|"")*"|\[[^\]]*\]|`[^`]*`|\w+)\s+)"
            R"((?:before\s+|after\s+|instead\s+of\s+)?(insert|update|delete)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(sql).captured(1).toLower();
}

} // namespace

bool TNewPhraseChecks::Possible(const QSqlDatabase &db)
{
    sqlite3 *handle = SqliteHandle(db);
    if (!handle || sqlite3_get_autocommit(handle) != 0)
        return false;
    QSqlQuery triggers(db);
    if (!triggers.exec(QStringLiteral(
            "select name, sql from sqlite_schema where type = 'trigger' and lower(tbl_name) = 'wordslist' union all "
            "select name, sql from sqlite_temp_schema where type = 'trigger' and lower(tbl_name) = 'wordslist'")))
        return false;
    while (triggers.next()) {
        const QString sql = triggers.value(1).toString();
        const QString event = TriggerEvent(sql);
        if (event == QLatin1String("update") || event == QLatin1String("delete"))
            continue;
        if (!kMemoryInsertTriggers.contains(triggers.value(0).toString())
            || !sql.simplified().toLower().contains(QLatin1String(kMemoryCondition)))
            return false;
    }
    return true;
}

bool TNewPhraseChecks::FiresInsertTriggers(TPhraseState state, bool obsolete)
{
    return state == TPhraseState::Translated && !obsolete;
}

TNewPhraseChecks::TNewPhraseChecks(const QSqlDatabase &db)
    : m_db(db), m_handle(SqliteHandle(db)),
      m_file(db, m_handle,
             QStringLiteral(
                 "select ProductID from FileName where id = ? and ProductID in (select id from ProductsList)"))
{
    // A write that changes nothing takes the lock; until the commit no other client writes.
    if (sqlite3_txn_state(m_handle, "main") != SQLITE_TXN_WRITE
        && sqlite3_exec(m_handle, "delete from WordsList where 0", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw HandleError(m_db, m_handle);
}

void TNewPhraseChecks::RequireParents(qint64 project, qint64 file, const QString &path)
{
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
    m_checked = file;
}

} // namespace lexifold
