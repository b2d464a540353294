#pragma once

#include "PlainView.h"
#include "data/Dataset.h"
#include "data/EChangedElsewhere.h"
#include "text/ScriptFile.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariantList>
#include <functional>
#include <optional>

namespace lexifold {

/// The data module: the one connection, the seven datasets, the navigation cascade that keeps
/// project, file and phrase in step, and the phrase writers. Used from one thread only.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

private:
    // Declared first so that it outlives every handle on the connection it removes.
    struct ConnectionName {
        QString name;
        ~ConnectionName();
    } m_connectionName;

public:
    /// Opens (creating or upgrading) the store: a database file, or a database on a PostgreSQL
    /// server by its address (IsServerAddress). A server that asks for a password is given
    /// `password` when it is not empty, else what libpq finds (PGPASSWORD, the password file);
    /// it is kept nowhere. Raises an Error with the driver's text.
    void Connect(const QString &location, const QString &password = QString());
    bool Connected() const { return Conn.isOpen(); }
    /// The database file or its folder can only be read: it was opened for reading.
    bool FReadOnly = false;
    /// Posts the pending edits (PostPendingEdits), then closes the datasets and the connection.
    void Disconnect();
    /// Posts every modified edit or insert that is still pending, lowest dataset first, so that
    /// nothing typed is lost when the datasets close; raises the first post's error.
    void PostPendingEdits();
    /// Shows what is really stored after a command failed: pending edits are dropped, the
    /// datasets are read again, and the current project, file and phrase stay where they exist.
    void ReloadStored();
    /// Runs one statement on the connection with bound values and returns the id of the row it
    /// inserted (if any); raises the driver's text.
    QVariant RunCommand(const QString &sql, const QVariantList &values = {});
    /// Runs an update or delete with bound values and returns how many rows it changed; raises
    /// the driver's text.
    int RunUpdate(const QString &sql, const QVariantList &values = {});
    /// Runs a query of a command's own with bound values, ready to step through its rows;
    /// raises the driver's text.
    QSqlQuery Select(const QString &sql, const QVariantList &values = {});

    QSqlDatabase Conn;
    Dataset ProductsList;
    Dataset WordsList;
    Dataset FileName;
    Dataset Search;
    Dataset AllWords;
    Dataset RegExpr;

    QString FDeletedWordId;
    /// How the text in the source view was encoded in its file; translations are written so.
    TScriptEncoding SourceEncoding;
    /// The id of the file whose text the source view holds, as the cascade loaded it; empty otherwise.
    QString SourceFileId;
    /// The id of the file the cascade could not read: the source view is empty, not its text.
    QString UnreadFileId;
    /// The id of the file whose translation the translation view holds; empty while it holds none,
    /// so that one file's translation is never saved under another file's name.
    QString TranslatedFileId;
    bool FBusy = false;

    /// The window; the cascade reads and writes its texts and options. Until a window is
    /// given, a plain one of the data module's own.
    TPlainView OwnView{this};
    TMainView *View = &OwnView;
    /// Seams to the translation layer, which the cascade calls for the current phrase or file.
    std::function<void(const QString &token, const QString &phrase, bool useToken)> LocatePhrase;
    std::function<void()> TranslateCurrentFile;

    // The navigation cascade.
    void ProductsListBeforeOpen();
    /// Before another project or file becomes current: the edits pending below it are posted
    /// while they still belong to the record they were typed for.
    void ProductsListBeforeScroll();
    void FileNameBeforeScroll();
    void ProductsListAfterOpen();
    void ProductsListAfterScroll();
    void FileNameAfterScroll();
    void WordsListAfterScroll();
    /// Stores the mask box's text as the current project's mask; a project being inserted
    /// gets it when it is posted.
    void StoreFileMask();
    void RegExprAfterPost();
    /// The folder buttons: the folder the picker returned, or nothing when it was cancelled.
    void SetSourceFolder(const std::optional<QString> &folder);
    void SetDestinationFolder(const std::optional<QString> &folder);

    /// Asked when a phrase's post finds that another writer changed the row since it was read
    /// (the row's change counter moved). Unset, or answering Refuse, the post raises
    /// EChangedElsewhere and stores nothing.
    std::function<TChangeChoice(const EChangedElsewhere &)> ChooseOnChange;
    /// Reads these phrases again into the phrase list, as another client changed them: a row
    /// being edited keeps the edit, the current row stays current (see Dataset::RefreshRows).
    void RefreshPhrases(const QList<qint64> &ids);
    /// Reads the whole phrase list again in the same way (an announcement too long to name
    /// its phrases).
    void RefreshAllPhrases();

    // The phrase writers.
    void WordsListBeforePost();
    void WordsListAfterPost();
    void WordsListBeforeDelete();
    void WordsListAfterDelete();
    /// "Delete all": removes the current file's phrases from the store and the list.
    void DeleteFilePhrases();

    /// Whether the commands that add or change many rows (Scan, Extract Phrases, the dictionary
    /// commands, the imports of exchange files) write them in bulk: the store offers a handle for
    /// it (TBulkInsert, TBulkUpdate) and BulkWrites is on. Otherwise each row is posted through
    /// its dataset or written by a statement of its own, with the same rows, grid and events as
    /// the outcome.
    bool WritesInBulk() const;
    bool BulkWrites = true;

    /// The current project's legacy code page for its scripts ("" = windows-1252).
    QString ProjectEncoding() const;
    /// The current project's target language as a BCP 47 tag ("" = none given).
    QString ProjectLanguage() const;
    /// The full path of the current file (FilePath followed by FileName), "" when either is empty.
    QString CurrentFilePath() const;

private:
    void UseDriver(const QString &driver);
    void OpenFile(const QString &databasePath);
    void OpenServer(const QString &uri, const QString &password);
    void StoreProjectFolder(const QString &field, const std::optional<QString> &folder);
    void BindEvents();
    /// Closes the datasets and the connection; pending edits are dropped.
    void CloseConnection();
    /// Writes the changed fields of the posted phrase with this id, if its row is still as it
    /// was read; otherwise asks ChooseOnChange.
    void UpdateStoredPhrase(const QString &id, qlonglong project, qlonglong file);
    /// On a store that announces written phrases: listens, so that the phrase list follows
    /// what other clients write (RefreshPhrases once the event loop runs).
    void ListenForChanges();
    void PhrasesAnnounced(const QString &channel, QSqlDriver::NotificationSource source, const QVariant &payload);
    /// Refreshes the phrases announced since the last time, unless a command is running (its
    /// walk holds row numbers): then a little later.
    void RefreshAnnounced();
    /// Prepares (once per statement text), binds and runs a statement; raises the driver's text.
    QSqlQuery &Execute(const QString &sql, const QVariantList &values);

    friend class Transaction;

    bool m_projectInserting = false;
    std::optional<QString> m_pendingMask; // typed for a project not posted yet
    bool m_busyBeforeWrite = false;       // FBusy as a phrase write found it
    int m_transactionDepth = 0;           // nesting of Transaction objects
    QHash<QString, QSqlQuery> m_commands; // prepared statements, one per statement text
    QSet<qint64> m_announced;             // phrases other clients wrote, not refreshed yet
    bool m_announcedAll = false;          // an announcement named too many to list
    bool m_refreshPending = false;
};

} // namespace lexifold
