#pragma once

// A throwaway PostgreSQL server for the tests that need one: a cluster made by initdb in a
// temporary folder, listening on a Unix socket in that folder only (no TCP port), run by an
// unprivileged user (initdb refuses root, and CI runs as root), a child of the test program that
// stops when it ends. One per test program, started at its first use. Clients on the socket are trusted,
// except members of the role password_users, who must give their password.
//
//     LEXIFOLD_REQUIRE_PG_CLUSTER();   // in a test function or initTestCase
//     const QString uri = TPgCluster::Shared().CreateDatabase("mine");
//     dm.Connect(uri);

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace lexifold::test {

class TPgCluster {
public:
    /// The superuser the cluster is made with; clients on the socket are trusted.
    static QString Superuser() { return QStringLiteral("lexifold"); }

    static TPgCluster &Shared()
    {
        static TPgCluster cluster;
        return cluster;
    }

    /// Why the server cannot run at all on this machine (a package is not installed); empty
    /// when it can. Only this is a reason to skip.
    const QString &MissingPackage() const { return m_missing; }
    /// What went wrong starting it (initdb's output or the server's log); empty while it runs.
    const QString &Problem() const { return m_problem; }
    bool Running() const { return m_running; }
    QString SocketFolder() const { return m_dir ? m_dir->path() : QString(); }

    /// The libpq address of a database on the socket, as a user gives it to --database.
    QString Uri(const QString &database, const QString &user = Superuser()) const
    {
        return QStringLiteral("postgresql://%1@/%2?host=%3").arg(user, database, SocketFolder());
    }

    /// Makes an empty database (dropping one of that name) and gives its address. The name
    /// is folded to one the server takes without quotes.
    QString CreateDatabase(const QString &name)
    {
        const QString database = DatabaseName(name);
        Sql(QStringLiteral("drop database if exists %1 with (force)").arg(database));
        Sql(QStringLiteral("create database %1").arg(database));
        return Uri(database);
    }

    /// A database name of letters and digits for any text (a test's file path, say).
    static QString DatabaseName(const QString &name)
    {
        QString folded;
        for (const QChar c : name.toLower())
            if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
                folded += c;
        if (folded.size() > 20 || folded != name) {
            const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex();
            folded = folded.right(12) + QLatin1String(hash.left(10));
        }
        return u'd' + folded;
    }

    /// Runs SQL as the superuser through psql; raises a test failure (qFatal) when it fails,
    /// since every check after it would be meaningless. Gives psql's unaligned output.
    QString Sql(const QString &sql, const QString &database = QStringLiteral("postgres")) const
    {
        QString output;
        const QString error = TrySql(sql, database, &output);
        if (!error.isEmpty())
            qFatal("psql failed on \"%s\": %s", qPrintable(sql), qPrintable(error));
        return output;
    }

    /// Runs SQL as `user`; gives psql's error text, empty when it succeeded.
    QString TrySql(const QString &sql, const QString &database, QString *output = nullptr,
                   const QString &user = Superuser()) const
    {
        QProcess psql;
        psql.start(m_bin + QStringLiteral("/psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                    QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), SocketFolder(),
                    QStringLiteral("-U"), user, QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
        if (!psql.waitForFinished(60000))
            return QStringLiteral("psql did not finish");
        if (output)
            *output = QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
        if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0)
            return QString::fromUtf8(psql.readAllStandardError()).trimmed();
        return QString();
    }

    /// Stops the server at once, as a crash or an administrator would (clients lose their
    /// connections); Start() brings it back with every committed row.
    void Stop()
    {
        if (m_server && m_server->state() != QProcess::NotRunning) {
            // An immediate shutdown: the server ends every connection at once.
            ::kill(pid_t(m_server->processId()), SIGQUIT);
            m_server->waitForFinished(60000);
        }
        m_server.reset();
        m_running = false;
    }
    bool Start()
    {
        if (m_running)
            return true;
        const QStringList postgres{m_bin + QStringLiteral("/postgres"),
                                   QStringLiteral("-D"),
                                   DataFolder(),
                                   QStringLiteral("-c"),
                                   QStringLiteral("listen_addresses="),
                                   QStringLiteral("-c"),
                                   QStringLiteral("unix_socket_directories=") + SocketFolder(),
                                   QStringLiteral("-c"),
                                   QStringLiteral("fsync=off"),
                                   QStringLiteral("-c"),
                                   QStringLiteral("synchronous_commit=off"),
                                   QStringLiteral("-c"),
                                   QStringLiteral("full_page_writes=off"),
                                   QStringLiteral("-c"),
                                   QStringLiteral("max_connections=60")};
        // The server is this program's child and ends with it, however it ends (a crashed
        // test leaves no server behind).
        m_server = std::make_unique<QProcess>();
        m_server->setProcessChannelMode(QProcess::MergedChannels);
        m_server->setStandardOutputFile(m_dir->filePath(QStringLiteral("server.log")), QIODevice::Append);
        m_server->setWorkingDirectory(m_dir->path());
        if (m_runAs.isEmpty()) {
            m_server->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGQUIT); });
            m_server->start(postgres.first(), postgres.mid(1));
        } else {
            m_server->start(QStringLiteral("setpriv"),
                            m_runAs + QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("QUIT")} + postgres);
        }
        // Ready when it answers on its socket.
        for (int tries = 0; tries < 600 && m_server->state() != QProcess::NotRunning; ++tries) {
            if (TrySql(QStringLiteral("select 1"), QStringLiteral("postgres")).isEmpty()) {
                m_running = true;
                return true;
            }
            QThread::msleep(100);
        }
        m_problem = QStringLiteral("the server did not start:\n") + ServerLog();
        Stop();
        return false;
    }

    QString ServerLog() const
    {
        QFile log(m_dir->filePath(QStringLiteral("server.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    ~TPgCluster() { Stop(); }
    TPgCluster(const TPgCluster &) = delete;
    TPgCluster &operator=(const TPgCluster &) = delete;

private:
    TPgCluster()
    {
        m_bin = ServerBinaries();
        if (m_bin.isEmpty()) {
            m_missing = QStringLiteral("the PostgreSQL server is not installed (Debian package postgresql: no "
                                       "/usr/lib/postgresql/*/bin/initdb)");
            return;
        }
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            m_missing = QStringLiteral("Qt's PostgreSQL driver is not installed (Debian package libqt6sql6-psql)");
            return;
        }
        // In /tmp where there is one: the server's user must reach the folder (a TMPDIR below
        // root's home it could not), and a socket's path must stay short.
        const QString base = QFileInfo(QStringLiteral("/tmp")).isWritable() ? QStringLiteral("/tmp") : QDir::tempPath();
        m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/lexifold-pg-XXXXXX"));
        if (!m_dir->isValid()) {
            m_problem = QStringLiteral("cannot make a temporary folder for the cluster");
            return;
        }
        if (getuid() == 0) {
            // initdb refuses root: the cluster belongs to nobody, in a folder of its own.
            const passwd *user = getpwnam("nobody");
            if (!user || chown(QFile::encodeName(m_dir->path()).constData(), user->pw_uid, user->pw_gid) != 0) {
                m_problem = QStringLiteral("cannot give the cluster's folder to the user nobody");
                return;
            }
            m_runAs = {QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(user->pw_gid),
                       QStringLiteral("--clear-groups")};
        }
        const QString out = Server(QStringLiteral("initdb"),
                                   {QStringLiteral("-D"), DataFolder(), QStringLiteral("-U"), Superuser(),
                                    QStringLiteral("--auth=trust"), QStringLiteral("--no-sync"), QStringLiteral("-E"),
                                    QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")});
        if (!out.isNull()) {
            m_problem = QStringLiteral("initdb failed: ") + out;
            return;
        }
        // Members of password_users give a password; every other client on the socket is trusted.
        QFile hba(DataFolder() + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || hba.write("local all +password_users scram-sha-256\nlocal all all trust\n") < 0) {
            m_problem = QStringLiteral("cannot write the cluster's pg_hba.conf");
            return;
        }
        hba.close();
        if (Start())
            Sql(QStringLiteral("create role password_users nologin"));
    }

    static QString ServerBinaries()
    {
        QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
        for (const QString &version : versions) {
            const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
            if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
                return bin;
        }
        return QString();
    }

    QString DataFolder() const { return m_dir->filePath(QStringLiteral("data")); }

    // Runs one of the server's programs as the cluster's owner; a null text when it succeeded,
    // else its output.
    QString Server(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(m_dir->path());
        if (m_runAs.isEmpty())
            process.start(m_bin + u'/' + program, arguments);
        else
            process.start(QStringLiteral("setpriv"), m_runAs + QStringList{m_bin + u'/' + program} + arguments);
        if (!process.waitForFinished(120000))
            return QStringLiteral("%1 did not finish").arg(program);
        const QString out = QString::fromLocal8Bit(process.readAll());
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return out.isEmpty() ? QStringLiteral("%1 failed").arg(program) : out;
        return QString();
    }

    QString m_bin;
    QString m_missing;
    QString m_problem;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_runAs;
    std::unique_ptr<QProcess> m_server;
    bool m_running = false;
};

} // namespace lexifold::test

/// Skips the test where the server's packages are missing; fails it where they are there but
/// the cluster did not start.
#define LEXIFOLD_REQUIRE_PG_CLUSTER() \
    do { \
        auto &pgCluster = ::lexifold::test::TPgCluster::Shared(); \
        if (!pgCluster.MissingPackage().isEmpty()) \
            QSKIP(qPrintable(QStringLiteral("no PostgreSQL server here: ") + pgCluster.MissingPackage())); \
        QVERIFY2(pgCluster.Running(), qPrintable(pgCluster.Problem())); \
    } while (false)
