// The window on a store on a PostgreSQL server: File > "Connect to server...", the password
// question, and the way back to the store open before when a server cannot be reached.

#include "MessageBox.h"
#include "PgCluster.h"
#include "ServerDialogs.h"
#include "WindowFixture.h"
#include "data/DatabaseLocation.h"
#include "lexifoldcode.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;
using lexifold::test::TPgCluster;

class tst_ServerGui : public QObject, public test::TWindowFixture {
    Q_OBJECT

    QString m_database;

private slots:
    void initTestCase()
    {
        LEXIFOLD_REQUIRE_PG_CLUSTER();
        TPgCluster &cluster = TPgCluster::Shared();
        cluster.CreateDatabase("team");
        m_database = TPgCluster::DatabaseName("team");
        // Allowed everything: the password is the only question here.
        cluster.Sql("create role typist login superuser password 'S3cret-pw' in role password_users");
        qputenv("PGPASSFILE", "/nonexistent");
        qunsetenv("PGPASSWORD");
    }
    void init() { QVERIFY(OpenWindow(false)); }
    void cleanup() { CloseWindow(); }

    void connectsToTheServerGiven()
    {
        const QString uri = TPgCluster::Shared().Uri(m_database);
        TServerDialogs::SetTestAnswers({uri});
        m_w->ConnecttoServer1Click();
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
        QCOMPARE(DM().Conn.driverName(), QString("QPSQL"));
        QVERIFY(DM().ProductsList.IsOpen());
        QCOMPARE(TServerDialogs::TakeAsked().size(), 1); // the address only: no password asked
    }

    // A server that asks for a password gets the one typed; no message shows it.
    void asksForThePasswordTheServerWants()
    {
        const QString uri = TPgCluster::Shared().Uri(m_database, "typist");
        TServerDialogs::SetTestAnswers({uri, "S3cret-pw"});
        m_w->ConnecttoServer1Click();
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
        const QStringList asked = TServerDialogs::TakeAsked();
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[1], QString("The server %1 asks for a password:").arg(ShownLocation(uri)));
        QCOMPARE(DM().Conn.driverName(), QString("QPSQL"));
        QVERIFY(DM().Connected());
    }

    // A wrong password, or none, leaves the store that was open, and says why.
    void wrongPasswordKeepsTheStoreBefore()
    {
        const QString uri = TPgCluster::Shared().Uri(m_database, "typist");
        TServerDialogs::SetTestAnswers({uri, "wr0ng-pw"});
        m_w->ConnecttoServer1Click();
        const QStringList shown = TMessageBox::TakeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("password authentication failed") && !shown[0].contains("wr0ng-pw"),
                 qPrintable(shown[0]));
        QCOMPARE(DM().Conn.driverName(), QString("QSQLITE"));
        QVERIFY(DM().Connected());
        QVERIFY(DM().ProductsList.IsOpen());
    }

    void cancelledQuestionChangesNothing()
    {
        TServerDialogs::SetTestAnswers({});
        m_w->ConnecttoServer1Click();
        QCOMPARE(TMessageBox::TakeShown(), QStringList());
        QCOMPARE(DM().Conn.driverName(), QString("QSQLITE"));
        QVERIFY(DM().Connected());
    }
};

QTEST_MAIN(tst_ServerGui)
#include "tst_servergui.moc"
