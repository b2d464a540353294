/*
 * Owns the connection to the store and keeps the datasets, the view and the other clients' changes
 * in step with it. Connect() closes the old store, picks the driver, opens the file or server,
 * brings the schema up to date and then listens for announced phrases. The dataset events bound in
 * the constructor drive the cascade from project to file to phrase. Commands reach the store
 * through Execute(), which keeps prepared statements, or through Select(), which makes a fresh
 * query. Announcements are collected first and applied from a timer, when no command is running.
 */
#include "data/datamodule.h"

#include "CoreText.h"
#include "Error.h"
#include "data/BulkInsert.h"
#include "data/DatabaseLocation.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"
#include "data/StoreError.h"
#include "translate/LanguageTag.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTimer>
#include <QUrl>
#include <unistd.h>

namespace lexifold {

namespace {

// Qt keeps connections in a table by name, so two data modules in one process need different ones:
// the first gets lexifold-0, the next lexifold-1.
QString NewConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("lexifold-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

// Qt wants no copy of the connection left when its name is removed. Members are destroyed in
// reverse order, so Conn, the datasets and the prepared statements are gone by now.
TDM::ConnectionName::~ConnectionName()
{
    QSqlDatabase::removeDatabase(name);
}

// The connection is added under the SQLite driver but not opened; UseDriver() replaces it when a
// server is asked for.
TDM::TDM(QObject *parent)
    : QObject(parent), m_connectionName{NewConnectionName()},
      Conn(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName.name)),
      ProductsList(QStringLiteral("ProductsList"), Conn), WordsList(QStringLiteral("WordsList"), Conn),
      FileName(QStringLiteral("FileName"), Conn), Search(QStringLiteral("Search"), Conn),
      AllWords(QStringLiteral("AllWords"), Conn), RegExpr(QStringLiteral("RegExpr"), Conn)
{
    ProductsList.SetSQL(QStringLiteral("select * from ProductsList order by id"));
    ProductsList.SetTableName(QStringLiteral("ProductsList"));
    Search.SetSQL(QStringLiteral("select * from Search where id=0"));
    Search.SetTableName(QStringLiteral("Search"));
    RegExpr.SetSQL(QStringLiteral("select * from RegExpr order by id"));
    RegExpr.SetTableName(QStringLiteral("RegExpr"));
    FileName.SetSQL(QStringLiteral("select * from FileName where id=0"));
    FileName.SetTableName(QStringLiteral("FileName"));
    WordsList.SetSQL(QStringLiteral("select * from vwWordsList where id=0"));
    WordsList.SetCached(true);
    AllWords.SetSQL(QStringLiteral("select SrcWord,DstWord from WordsList"));
    AllWords.SetCached(true);
    BindEvents();
}

// Edits still pending are dropped here; a caller that wants them stored calls Disconnect() first,
// which can raise its errors where a destructor cannot.
TDM::~TDM()
{
    CloseConnection();
}

void TDM::BindEvents()
{
    ProductsList.BeforeOpen = [this](Dataset &) { ProductsListBeforeOpen(); };
    ProductsList.AfterOpen = [this](Dataset &) { ProductsListAfterOpen(); };
    ProductsList.BeforeScroll = [this](Dataset &) { ProductsListBeforeScroll(); };
    ProductsList.AfterScroll = [this](Dataset &) { ProductsListAfterScroll(); };
    ProductsList.BeforePost = [this](Dataset &d) {
        // A language is stored as a well-formed tag in its usual letter case, or not at all.
        if (d.HasField(QStringLiteral("Language"))) {
            const QString typed = d.FieldAsString(QStringLiteral("Language"));
            const QString tag = CanonicalLanguageTag(typed);
            if (tag != typed)
                d.SetFieldAsString(QStringLiteral("Language"), tag);
        }
        // Noted before the post, because afterwards the dataset no longer tells a first post from
        // an edit. AfterPost takes the flag and clears it, so a plain edit returns there at once.
        m_projectInserting = d.GetState() == Dataset::State::Inserting;
    };
    // A project posted for the first time has just got its id: show its own (empty) rows, so
    // later writes go to it and not to the project that was current before.
    ProductsList.AfterPost = [this](Dataset &) {
        if (!std::exchange(m_projectInserting, false))
            return;
        // The mask typed before the project had an id is its own: stored now, in its own row.
        const std::optional<QString> mask = std::exchange(m_pendingMask, std::nullopt);
        // The pending mask is taken out before this runs the cascade and goes into the view after
        // it, once Search shows the new project's row.
        ProductsListAfterScroll();
        if (mask && Search.IsOpen())
            View->SetMaskText(*mask);
    };
    FileName.BeforeScroll = [this](Dataset &) { FileNameBeforeScroll(); };
    FileName.AfterScroll = [this](Dataset &) { FileNameAfterScroll(); };
    WordsList.AfterScroll = [this](Dataset &) { WordsListAfterScroll(); };
    WordsList.BeforePost = [this](Dataset &) { WordsListBeforePost(); };
    WordsList.AfterPost = [this](Dataset &) { WordsListAfterPost(); };
    WordsList.BeforeDelete = [this](Dataset &) { WordsListBeforeDelete(); };
    WordsList.AfterDelete = [this](Dataset &) { WordsListAfterDelete(); };
    RegExpr.AfterPost = [this](Dataset &) { RegExprAfterPost(); };
}

void TDM::Connect(const QString &location, const QString &password)
{
    // Posts what is pending in the old store. If such a post fails, the error leaves from here
    // with the old connection still open and the edits still in place.
    Disconnect();
    const bool server = IsServerAddress(location);
    UseDriver(server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
    if (server)
        OpenServer(location, password);
    else
        OpenFile(location);
    // From here the connection is open, so a failure in the dialect, the schema or the
    // subscription closes it again; Connected() is then false, not true on a half-prepared store.
    try {
        DialectOf(Conn).Prepare(Conn, FReadOnly);
        EnsureSchema(Conn);
        ListenForChanges();
    } catch (...) {
        CloseConnection();
        throw;
    }
}

void TDM::UseDriver(const QString &driver)
{
    // With the same driver the connection object is kept and only its name and options change when
    // it is opened.
    if (Conn.driverName() == driver)
        return;
    // The datasets hold the connection too: they let go of it before it is made anew.
    const std::initializer_list<Dataset *> datasets{&ProductsList, &WordsList, &FileName, &Search, &AllWords, &RegExpr};
    for (Dataset *d : datasets)
        d->SetDatabase(QSqlDatabase());
    // Conn is a handle as well, so it is emptied before the name is removed and used again. The
    // statements in m_commands also hold the connection; Connect() has cleared them through
    // Disconnect().
    Conn = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName.name);
    Conn = QSqlDatabase::addDatabase(driver, m_connectionName.name);
    for (Dataset *d : datasets)
        d->SetDatabase(Conn);
}

void TDM::OpenFile(const QString &databasePath)
{
    // A file or folder that can only be read is opened for reading: the listings work and
    // every write fails with the store's read-only error. A folder that cannot be written
    // cannot hold the write-ahead log's index either, so the file is then read as unchanging.
    const QFileInfo file(databasePath);
    // A file that does not exist yet counts as writable here, so that opening can create it. A
    // writable file in a folder without write permission gives folderReadOnly, and so FReadOnly,
    // as true.
    const bool folderReadOnly = file.exists() && access(QFile::encodeName(file.absolutePath()).constData(), W_OK) != 0;
    FReadOnly = folderReadOnly || (file.exists() && access(QFile::encodeName(databasePath).constData(), W_OK) != 0);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");
    if (FReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (folderReadOnly) {
        // Without the URI option SQLite would take the whole text, immutable=1 included, for a
        // file name. The path is fully encoded so that a question mark in it does not begin the
        // parameters: a?b.db becomes a%3Fb.db.
        options += QStringLiteral(";QSQLITE_OPEN_URI");
        Conn.setDatabaseName(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)
                             + QStringLiteral("?immutable=1"));
    } else {
        Conn.setDatabaseName(databasePath);
    }
    Conn.setConnectOptions(options);
    NameStore(Conn, QString());
    if (!Conn.open())
        throw StoreError(Conn, Conn.lastError());
}

void TDM::OpenServer(const QString &uri, const QString &password)
{
    // The server refuses what the user may not write, with its own text.
    FReadOnly = false;
    const TServerAddress address = ParseServerAddress(uri);
    // Qt returns an invalid connection when the driver's plugin cannot be found, so this is told
    // apart from a server that refuses the login.
    if (!Conn.isValid())
        throw Error(TCoreText::tr("%1: Qt's PostgreSQL driver is not installed (Debian package libqt6sql6-psql)")
                        .arg(ShownLocation(uri)));
    Conn.setHostName(address.host);
    Conn.setPort(address.port);
    Conn.setUserName(address.user);
    Conn.setDatabaseName(address.database);
    Conn.setConnectOptions(address.options);
    NameStore(Conn, ShownLocation(uri));
    // Kept by the driver for this connection only; libpq reads PGPASSWORD or the password file
    // when it is empty.
    Conn.setPassword(password);
    const bool opened = Conn.open();
    // Cleared before the result is looked at, so a failed login does not leave the password in
    // Conn either.
    Conn.setPassword(QString());
    if (!opened)
        throw StoreError(Conn, Conn.lastError());
}

// Unlike CloseConnection(), this posts first; an error from a post skips the close, so nothing
// typed is lost.
void TDM::Disconnect()
{
    if (Conn.isOpen())
        PostPendingEdits();
    CloseConnection();
}

void TDM::CloseConnection()
{
    // The datasets and the prepared statements let go of their results before the connection
    // closes under them.
    for (Dataset *d : {&ProductsList, &WordsList, &FileName, &Search, &AllWords, &RegExpr})
        d->Close();
    m_commands.clear();
    if (Conn.isOpen())
        Conn.close();
}

// Stops at the first post that fails; the datasets later in the list then keep their edits
// pending.
void TDM::PostPendingEdits()
{
    // A posted expression writes its id into the project, so the project comes last.
    for (Dataset *d : {&WordsList, &FileName, &Search, &RegExpr, &ProductsList})
        if (d->IsOpen())
            d->LeavePendingEdit();
}

void TDM::ReloadStored()
{
    // Cancelled before anything is read again, so that closing and reopening cannot meet the edit
    // that has just failed. The ids below are then those of the rows left current after the
    // cancel.
    for (Dataset *d : {&WordsList, &FileName, &Search, &RegExpr, &ProductsList})
        if (d->IsOpen())
            d->Cancel();
    const auto currentId = [](const Dataset &d) {
        return d.IsOpen() ? d.FieldAsString(QStringLiteral("id")) : QString();
    };
    // All three ids are taken before ProductsList reopens, since opening it runs the cascade,
    // which moves the file and phrase lists as well.
    const QString project = currentId(ProductsList);
    const QString file = currentId(FileName);
    const QString phrase = currentId(WordsList);
    ProductsList.Close();
    ProductsList.Open();
    // Each step runs the cascade below it only when it moves.
    const auto relocate = [&currentId](Dataset &d, const QString &id) {
        if (!id.isEmpty() && d.IsOpen() && currentId(d) != id)
            d.Locate(QStringLiteral("id"), id);
    };
    // From the top down, because each list is filled for the record above it. With project 7, file
    // 12 and phrase 90 current before, finding 7 brings its files, finding 12 its phrases, and
    // then 90 can be found.
    relocate(ProductsList, project);
    relocate(FileName, file);
    relocate(WordsList, phrase);
}

QVariant TDM::RunCommand(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = Execute(sql, values);
    // Read before finish(), which gives up the statement's result; RunUpdate() takes its row count
    // in the same order.
    const QVariant id = DialectOf(Conn).InsertedId(query);
    query.finish();
    return id;
}

int TDM::RunUpdate(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = Execute(sql, values);
    const int rows = query.numRowsAffected();
    query.finish();
    return rows;
}

// The returned reference points into m_commands, and a later call may add a statement and move the
// entries. The caller therefore reads what it needs and calls finish() before running another
// statement.
QSqlQuery &TDM::Execute(const QString &sql, const QVariantList &values)
{
    auto it = m_commands.find(sql);
    if (it == m_commands.end()) {
        QSqlQuery query(Conn);
        // Only a text that begins with insert, in any letter case and with no space before it, is
        // prepared to give back its id. The cache key stays the text as the caller passed it.
        const bool insert = sql.startsWith(QLatin1String("insert"), Qt::CaseInsensitive);
        if (!query.prepare(insert ? DialectOf(Conn).InsertGivingId(sql) : sql))
            throw StoreError(Conn, query.lastError());
        it = m_commands.insert(sql, query);
    }
    QSqlQuery &query = it.value();
    // Values are bound by position and a kept statement holds its earlier ones, so the list must
    // have one value for each placeholder; a shorter list would run with values from the last
    // call.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) {
        // Built before finish(), which clears the query's last error.
        const Error error = StoreError(Conn, query.lastError());
        query.finish();
        throw error;
    }
    return query;
}

// A query of its own for each call, outside m_commands, so a caller can step through its rows
// while RunCommand() or RunUpdate() runs other statements.
QSqlQuery TDM::Select(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(Conn);
    DialectOf(Conn).PrepareSelect(query);
    if (!query.prepare(sql))
        throw StoreError(Conn, query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw StoreError(Conn, query.lastError());
    return query;
}

void TDM::RefreshPhrases(const QList<qint64> &ids)
{
    if (WordsList.IsOpen())
        WordsList.RefreshRows(ids);
}

void TDM::RefreshAllPhrases()
{
    if (WordsList.IsOpen())
        WordsList.RefreshAllRows();
}

void TDM::ListenForChanges()
{
    // Ids announced by the former store mean nothing in this one.
    m_announced.clear();
    m_announcedAll = false;
    const QString channel = DialectOf(Conn).PhraseChannel();
    if (channel.isEmpty())
        return;
    QSqlDriver *driver = Conn.driver();
    // Qt reports an error when a channel is subscribed to twice, so a driver that already listens
    // is left alone. The unique connection below likewise keeps a repeated Connect() from having
    // each announcement handled twice.
    if (!driver->subscribedToNotifications().contains(channel) && !driver->subscribeToNotification(channel))
        throw StoreError(Conn, driver->lastError());
    connect(driver, &QSqlDriver::notification, this, &TDM::PhrasesAnnounced, Qt::UniqueConnection);
}

void TDM::PhrasesAnnounced(const QString &channel, QSqlDriver::NotificationSource source, const QVariant &payload)
{
    // This client's own writes are in its list already.
    if (source == QSqlDriver::SelfSource || channel != DialectOf(Conn).PhraseChannel())
        return;
    const QString ids = payload.toString();
    // An empty payload stands for the whole list. Otherwise it holds ids split by commas: 12,15,12
    // leaves 12 and 15 in the set, and a part that is not a positive number is passed over.
    if (ids.isEmpty())
        m_announcedAll = true;
    for (const QStringView id : QStringView(ids).split(u','))
        if (const qint64 number = id.toLongLong(); number > 0)
            m_announced.insert(number);
    // One timer serves a whole burst: while a refresh is pending, further announcements only add
    // to the set.
    if (!std::exchange(m_refreshPending, true))
        QTimer::singleShot(0, this, &TDM::RefreshAnnounced);
}

void TDM::RefreshAnnounced()
{
    // Cleared first, so an announcement that comes after this run starts a timer of its own.
    m_refreshPending = false;
    if (!Connected() || (m_announced.isEmpty() && !m_announcedAll))
        return;
    // The set is kept while a transaction, a busy command or held-back controls are in the way,
    // and ids that arrive in the meantime join it. The pending flag goes back on so that they
    // start no second timer.
    if (m_transactionDepth > 0 || FBusy || WordsList.ControlsDisabled()) {
        m_refreshPending = true;
        QTimer::singleShot(100, this, &TDM::RefreshAnnounced);
        return;
    }
    // Copied and cleared before the refresh, so ids that fail to refresh are not tried again from
    // here. When the whole list was announced too, it is read once and the single ids are dropped,
    // as it covers them.
    const QList<qint64> ids(m_announced.cbegin(), m_announced.cend());
    m_announced.clear();
    try {
        if (std::exchange(m_announcedAll, false))
            RefreshAllPhrases();
        else
            RefreshPhrases(ids);
    } catch (const Error &e) {
        View->SetMessage(e.message()); // the list stays as it was; the next write is checked anyway
    }
}

bool TDM::WritesInBulk() const
{
    return BulkWrites && TBulkInsert::Available(Conn);
}

QString TDM::ProjectEncoding() const
{
    // No open project and a table without the column both give the empty text, which callers read
    // as none given.
    if (!ProductsList.IsOpen() || !ProductsList.HasField(QStringLiteral("Encoding")))
        return QString();
    return ProductsList.FieldAsString(QStringLiteral("Encoding")).trimmed();
}

QString TDM::ProjectLanguage() const
{
    if (!ProductsList.IsOpen() || !ProductsList.HasField(QStringLiteral("Language")))
        return QString();
    return ProductsList.FieldAsString(QStringLiteral("Language")).trimmed();
}

QString TDM::CurrentFilePath() const
{
    if (!FileName.IsOpen())
        return QString();
    const QString path = FileName.FieldAsString(QStringLiteral("FilePath"));
    const QString name = FileName.FieldAsString(QStringLiteral("FileName"));
    if (path.isEmpty() || name.isEmpty())
        return QString();
    // Joined without a separator, so FilePath has to end with one: /src/ and a.txt give
    // /src/a.txt.
    return path + name;
}

} // namespace lexifold
