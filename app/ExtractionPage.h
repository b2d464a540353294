#pragma once

#include "workbench/SubExprMap.h"
#include "workbench/TestBench.h"

#include <QWidget>

class QComboBox;
class QMenu;
class QSettings;
class QToolButton;

namespace lexifold {

class TDBGrid;
class TDBNavigator;
class TEscapingEditor;
class TScriptView;
class TWindowState;

/// The "Phrases Exatraction" page: the stored expressions, the expression editor with its map
/// of groups, and the test bench. It keeps its controls to itself: the window works with it
/// through the operations below, and its messages go to the state's view.
class TExtractionPage : public QWidget {
    Q_OBJECT
public:
    explicit TExtractionPage(TWindowState &state, QWidget *parent = nullptr);

    /// The expression as the editor holds it (the current project's, being typed).
    QString ExpressionText() const;
    /// The pop-up menu of the expression grid.
    void SetGridMenu(QMenu *menu);
    /// The expression grid's columns as the user left them, under the window's settings group.
    void SaveLayout(QSettings &settings) const;
    void RestoreLayout(const QSettings &settings);

    // The expression editor.
    /// Reads the editor's expression into the map of groups and lists them; the message line
    /// tells what is wrong with it. With showPosition, a diagnostic's place is selected in the
    /// editor (the page asks to be shown first).
    void UpdateSubExprs(bool showPosition);
    /// Chooses the group the caret stands in.
    void SelectSubExprAtCaret();
    /// Selects the chosen group in the editor.
    void SelectSubExprText();

    // The test bench.
    /// "First" (from the sample's start) and "Next" (after the last match).
    void ExecInputString(bool fromLastMatch);
    /// Selects the chosen match or group in the sample.
    void SelectSubMatch();
    /// "File": a script of the project's source folder as the sample.
    void SpeedButton3Click();

signals:
    /// The page wants to be the one shown.
    void ShowRequested();

private:
    void SetMessage(const QString &text);

    TWindowState &m_state;
    TTestBench m_bench;
    TSubExprMap m_subExprMap;
    TDBGrid *cxGrid1 = nullptr;
    TDBNavigator *DBNavigator3 = nullptr;
    TScriptView *edRegExpr = nullptr;
    TScriptView *cxDBMemo2 = nullptr;
    TEscapingEditor *edEscaping = nullptr;
    QComboBox *cbSubExprs = nullptr;
    QComboBox *cbSubStrs = nullptr;
    TScriptView *edInputString = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
};

} // namespace lexifold
