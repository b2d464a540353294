#include "TestSupport.h"
#include "InterfaceLanguage.h"
#include "lexifoldcode.h"

#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace lexifold;

// The interface language: chosen by --lang or the system's languages, German shipped.
class tst_Language : public QObject {
    Q_OBJECT

    static QString FileMenu() { return QCoreApplication::translate("lexifold::TfrmMain", "File"); }

private slots:
    void cleanup() { InstallInterfaceLanguage(QStringLiteral("en")); }

    void languageOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("absent") << QStringList{"lexifold", "--database", "x.db"} << QString();
        QTest::newRow("separate") << QStringList{"lexifold", "--lang", "de"} << "de";
        QTest::newRow("joined") << QStringList{"lexifold", "--database", "x.db", "--lang=de_AT"} << "de_AT";
        QTest::newRow("no value") << QStringList{"lexifold", "--lang"} << "--lang needs a language, e.g. --lang de";
        QTest::newRow("empty joined") << QStringList{"lexifold", "--lang="} << "--lang needs a language, e.g. --lang de";
        QTest::newRow("program name is no option") << QStringList{"--lang"} << QString();
    }
    void languageOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        QString got;
        const QString error = test::ErrorOf([&] { got = LanguageFromArguments(arguments); });
        QCOMPARE(error == QLatin1String("<no error>") ? got : error, expected);
    }

    void installsTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fileMenu");
        QTest::newRow("German") << "de" << "Datei";
        QTest::newRow("German of a country") << "de_AT" << "Datei";
        QTest::newRow("BCP 47 spelling") << "de-CH" << "Datei";
        QTest::newRow("English") << "en" << "File";
        QTest::newRow("English of a country") << "en_GB" << "File";
    }
    void installsTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, fileMenu);
        InstallInterfaceLanguage(QStringLiteral("de"));
        InstallInterfaceLanguage(language); // replaces German, or keeps it
        QCOMPARE(FileMenu(), fileMenu);
    }

    void refusesAnUntranslatedLanguage()
    {
        InstallInterfaceLanguage(QStringLiteral("de"));
        QCOMPARE(test::ErrorOf([] { InstallInterfaceLanguage(QStringLiteral("xx")); }),
                 "--lang xx: no translation into that language (translated: de; English needs none)");
        QCOMPARE(FileMenu(), "Datei"); // the language before stays
    }

    void windowStartsInGerman()
    {
        InstallInterfaceLanguage(QStringLiteral("de"));
        QTemporaryDir dir;
        TfrmMain window(dir.filePath("language.db"));
        window.Timer->stop();
        QStringList menus;
        for (const QAction *menu : window.menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus, (QStringList{"Datei", "Aktionen", "Hilfe"}));
    }
};

QTEST_MAIN(tst_Language)
#include "tst_language.moc"
