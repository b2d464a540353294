#pragma once

// The main window as the widget tests drive it: a database in a temporary folder, the window
// state beside the window (it outlives it, as in the program), no remembered layout, message
// boxes and dialogs answering through their seams; and the store fixtures the tests build on.

#include "DBGrid.h"
#include "DBNavigator.h"
#include "ElidedLabel.h"
#include "EscapingEditor.h"
#include "ExtractionPage.h"
#include "GridFindBox.h"
#include "MainPage.h"
#include "MessageBox.h"
#include "PhraseFilter.h"
#include "ProjectsPage.h"
#include "ScriptView.h"
#include "SuggestionPanel.h"
#include "TestStore.h"
#include "TestSupport.h"
#include "WindowState.h"
#include "lexifoldcode.h"
#include "unit_DialogsEx.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace lexifold::test {

/// A child widget by its object name; a missing one ends the program, naming it.
template<class T>
T *Child(const QObject *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return child;
}

/// The extraction page's controls, found by their names: the page keeps them to itself, the
/// tests drive them as a user does. Reads as the page would: X()->edRegExpr, setCurrentWidget(X()).
struct TExtractionControls {
    explicit TExtractionControls(TExtractionPage *page)
        : Page(page), cxGrid1(Child<TDBGrid>(page, "cxGrid1")), DBNavigator3(Child<TDBNavigator>(page, "DBNavigator3")),
          edRegExpr(Child<TScriptView>(page, "edRegExpr")), cxDBMemo2(Child<TScriptView>(page, "cxDBMemo2")),
          edEscaping(Child<TEscapingEditor>(page, "edEscaping")), cbSubExprs(Child<QComboBox>(page, "cbSubExprs")),
          cbSubStrs(Child<QComboBox>(page, "cbSubStrs")), edInputString(Child<TScriptView>(page, "edInputString")),
          SpeedButton1(Child<QToolButton>(page, "SpeedButton1")),
          SpeedButton2(Child<QToolButton>(page, "SpeedButton2")), SpeedButton3(Child<QToolButton>(page, "SpeedButton3"))
    {}
    const TExtractionControls *operator->() const { return this; }
    operator QWidget *() const { return Page; }

    TExtractionPage *Page;
    TDBGrid *cxGrid1;
    TDBNavigator *DBNavigator3;
    TScriptView *edRegExpr;
    TScriptView *cxDBMemo2;
    TEscapingEditor *edEscaping;
    QComboBox *cbSubExprs;
    QComboBox *cbSubStrs;
    TScriptView *edInputString;
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton2;
    QToolButton *SpeedButton3;
};

/// The projects page's controls, found by their names (see TExtractionControls).
struct TProjectsControls {
    explicit TProjectsControls(TProjectsPage *page)
        : Page(page), cxGrid2(Child<TDBGrid>(page, "cxGrid2")), DBNavigator2(Child<TDBNavigator>(page, "DBNavigator2")),
          cxDBMemo1(Child<TScriptView>(page, "cxDBMemo1")), cxDBMemo3(Child<TScriptView>(page, "cxDBMemo3")),
          cxDBTextEdit1(Child<QLineEdit>(page, "cxDBTextEdit1")), Button1(Child<QPushButton>(page, "Button1")),
          cxDBTextEdit2(Child<QLineEdit>(page, "cxDBTextEdit2")), Button2(Child<QPushButton>(page, "Button2")),
          cxDBTextEdit3(Child<QLineEdit>(page, "cxDBTextEdit3")),
          cxDBTextEdit4(Child<QLineEdit>(page, "cxDBTextEdit4")), cbEncoding(Child<QComboBox>(page, "cbEncoding")),
          edLanguage(Child<QLineEdit>(page, "edLanguage")), cbFileExt(Child<QComboBox>(page, "cbFileExt")),
          Button4(Child<QPushButton>(page, "Button4")), cxGrid3(Child<TDBGrid>(page, "cxGrid3")),
          DBNavigator4(Child<TDBNavigator>(page, "DBNavigator4"))
    {
        for (int i = 0; i < 7; ++i)
            CheckBoxes[i] = Child<QCheckBox>(page, qPrintable(QStringLiteral("CheckBox%1").arg(i + 1)));
    }
    const TProjectsControls *operator->() const { return this; }
    operator QWidget *() const { return Page; }

    TProjectsPage *Page;
    TDBGrid *cxGrid2;
    TDBNavigator *DBNavigator2;
    TScriptView *cxDBMemo1;
    TScriptView *cxDBMemo3;
    QLineEdit *cxDBTextEdit1;
    QPushButton *Button1;
    QLineEdit *cxDBTextEdit2;
    QPushButton *Button2;
    QLineEdit *cxDBTextEdit3;
    QLineEdit *cxDBTextEdit4;
    QComboBox *cbEncoding;
    QLineEdit *edLanguage;
    QComboBox *cbFileExt;
    QPushButton *Button4;
    TDBGrid *cxGrid3;
    TDBNavigator *DBNavigator4;
    QCheckBox *CheckBoxes[7] = {};
};

/// The main page's controls, found by their names (see TExtractionControls).
struct TMainControls {
    explicit TMainControls(TMainPage *page)
        : Page(page), chbUseToken(Child<QCheckBox>(page, "chbUseToken")),
          SpeedButton4(Child<QToolButton>(page, "SpeedButton4")),
          DBNavigator1(Child<TDBNavigator>(page, "DBNavigator1")),
          CurrentFile(Child<TElidedLabel>(page, "CurrentFile")), GridFind(Child<TGridFindBox>(page, "GridFind")),
          cbStateFilter(Child<QComboBox>(page, "cbStateFilter")),
          cxGridClassMembersParams(Child<TDBGrid>(page, "cxGridClassMembersParams")),
          PhraseFilter(Child<TPhraseFilter>(page, "PhraseFilter")),
          HorizontalSplitter(Child<QSplitter>(page, "HorizontalSplitter")),
          VerticalSplitter(Child<QSplitter>(page, "VerticalSplitter")),
          mSrcScript(Child<TScriptView>(page, "mSrcScript")), mDstScript(Child<TScriptView>(page, "mDstScript")),
          Suggestions(Child<TSuggestionPanel>(page, "Suggestions"))
    {}
    const TMainControls *operator->() const { return this; }
    operator QWidget *() const { return Page; }

    TMainPage *Page;
    QCheckBox *chbUseToken;
    QToolButton *SpeedButton4;
    TDBNavigator *DBNavigator1;
    TElidedLabel *CurrentFile;
    TGridFindBox *GridFind;
    QComboBox *cbStateFilter;
    TDBGrid *cxGridClassMembersParams;
    TPhraseFilter *PhraseFilter;
    QSplitter *HorizontalSplitter;
    QSplitter *VerticalSplitter;
    TScriptView *mSrcScript;
    TScriptView *mDstScript;
    TSuggestionPanel *Suggestions;
};

class TWindowFixture {
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TWindowState> m_state;
    std::unique_ptr<TfrmMain> m_w;

    /// Shows a connected window on a new store (a file, or under LEXIFOLD_TEST_STORE=postgresql a
    /// server's, see TestStore.h); `activate` also waits until it has the
    /// keyboard. False when the window did not come up. For init(): QVERIFY(OpenWindow()).
    bool OpenWindow(bool activate = true)
    {
        TMessageBox::SetTestMode(true);
        TMessageBox::TakeShown();
        TOpenDialogEx::SetTestMode(true);
        m_dir = std::make_unique<QTemporaryDir>();
        QDir(m_dir->path()).mkpath(QStringLiteral("dst"));
        // Each test starts from no remembered layout.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path(QStringLiteral("settings")));
        m_state = std::make_unique<TWindowState>();
        m_w = std::make_unique<TfrmMain>(*m_state, StoreLocation(Path(QStringLiteral("gui.db"))));
        m_w->Timer->stop();
        m_w->show();
        if (!QTest::qWaitForWindowExposed(m_w.get()))
            return false;
        if (activate) {
            m_w->activateWindow();
            if (!QTest::qWaitForWindowActive(m_w.get()))
                return false;
        }
        m_w->ConnectClick();
        return DM().Connected();
    }
    /// The window goes first, then the state its widgets watched, then the folder.
    void CloseWindow()
    {
        m_w.reset();
        m_state.reset();
        m_dir.reset();
    }

    TDM &DM() { return m_state->DM; }
    QString Path(const QString &relative) const { return m_dir->filePath(relative); }
    /// The folders the projects of AddProject read and write, with their final slash.
    QString SourceFolder() const { return m_dir->filePath(QStringLiteral("src")) + u'/'; }
    QString DestinationFolder() const { return m_dir->filePath(QStringLiteral("dst")) + u'/'; }
    QString WriteFile(const QString &relative, const QByteArray &bytes)
    {
        return test::WriteFile(Path(relative), bytes);
    }

    qint64 Sql(const QString &sql, const QVariantList &values = {})
    {
        return DM().RunCommand(sql, values).toLongLong();
    }
    /// The first value a query gives, as text; "<none>" when it gives none.
    QString Scalar(const QString &sql)
    {
        QSqlQuery q(DM().Conn);
        return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }
    /// A window action by its caption; a missing one ends the program.
    QAction *Action(const QString &text)
    {
        for (QAction *a : m_w->findChildren<QAction *>())
            if (a->text() == text)
                return a;
        qFatal("no action %s", qPrintable(text));
    }

    /// The only stored expression (the examples a new database starts with are removed).
    qint64 OnlyExpression(const QString &expression, const QString &escaping = QString())
    {
        Sql(QStringLiteral("delete from RegExpr"));
        return escaping.isNull()
                   ? Sql(QStringLiteral("insert into RegExpr (RegExprName, RegExpr) values ('php', ?)"), {expression})
                   : Sql(QStringLiteral("insert into RegExpr (RegExprName, RegExpr, Escaping) values ('php', ?, ?)"),
                         {expression, escaping});
    }
    /// A project over SourceFolder() and DestinationFolder(); no expression when regExpr is 0.
    qint64 AddProject(const QString &name, qint64 regExpr, const QString &language = QString())
    {
        return Sql(QStringLiteral("insert into ProductsList (ProductName, SrcPath, DstPath, RegExprID, Language) "
                                  "values (?, ?, ?, ?, ?)"),
                   {name, SourceFolder(), DestinationFolder(), regExpr > 0 ? QVariant(regExpr) : QVariant(),
                    language.isNull() ? QVariant() : QVariant(language)});
    }
    /// A file of a project, written into SourceFolder().
    qint64 AddFile(qint64 project, const QString &name, const QByteArray &bytes)
    {
        WriteFile(QStringLiteral("src/") + name, bytes);
        return Sql(QStringLiteral("insert into FileName (ProductID, FileName, FilePath) values (?, ?, ?)"),
                   {project, name, SourceFolder()});
    }
    /// A phrase of a file, in a state (0 untranslated, 1 needs review, 2 translated); no
    /// translation is stored as the empty text.
    qint64 AddPhrase(qint64 project, qint64 file, const QString &token, const QString &source,
                     const QString &translation = QString(), int state = 0)
    {
        return Sql(QStringLiteral("insert into WordsList (ProductID, FileNameID, Token, SrcWord, DstWord, State) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {project, file, token, source, translation.isNull() ? QStringLiteral("") : translation, state});
    }
    /// The project list read again, so the window shows what the fixtures stored.
    void ShowStoredProjects()
    {
        DM().ProductsList.Close();
        DM().ProductsList.Open();
    }

    /// The texts a view's column shows, top to bottom.
    static QStringList ColumnTexts(const QAbstractItemView *view, int column)
    {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, column).data().toString();
        return texts;
    }
};

} // namespace lexifold::test
