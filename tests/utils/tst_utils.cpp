/*
 * Checks the helpers that build the version text, the caption and the database path from
 * command-line arguments. The version check runs once per row of its data slot; the others compare
 * literals directly.
 */
#include "Error.h"
#include "Utils.h"
#include "data/DatabaseLocation.h"

#include <QtTest>

using namespace lexifold;

class tst_Utils : public QObject {
    Q_OBJECT
private slots:
    void versionText_data()
    {
        // clang-format off
        QTest::addColumn<QList<unsigned>>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("build only") << QList<unsigned>{0, 0, 0, 975} << "0.975";
        // Only the first and last parts are shown, so 1, 2, 3, 4 gives "1.4".
        QTest::newRow("minor and release hidden") << QList<unsigned>{1, 2, 3, 4} << "1.4";
        QTest::newRow("zero build") << QList<unsigned>{2, 0, 0, 0} << "2.0";
        QTest::newRow("16-bit parts") << QList<unsigned>{65535, 1, 1, 65535} << "65535.65535";
        // clang-format on
    }
    void versionText()
    {
        QFETCH(QList<unsigned>, parts);
        QFETCH(QString, text);
        QCOMPARE(VersionText(parts[0], parts[1], parts[2], parts[3]), text);
    }

    void caption()
    {
        QCOMPARE(MainCaption("0.975"), QString("Lexifold ver. 0.975 beta"));
        QCOMPARE(MainCaption(""), QString("Lexifold ver.  beta"));
    }

    void databaseOption()
    {
        QCOMPARE(DatabasePathFromArguments({"lexifold", "--database", "/x/y.db"}), QString("/x/y.db"));
        QCOMPARE(DatabasePathFromArguments({"lexifold", "--database=/x/z.db"}), QString("/x/z.db"));
        // Without the option a default path is used, and only its file name is checked here.
        QVERIFY(DatabasePathFromArguments({"lexifold"}).endsWith("/lexifold.db"));
        // An option with no value after it throws Error and does not fall back to the default.
        QVERIFY_THROWS_EXCEPTION(Error, DatabasePathFromArguments({"lexifold", "--database"}));
    }
};

QTEST_GUILESS_MAIN(tst_Utils)
#include "tst_utils.moc"
