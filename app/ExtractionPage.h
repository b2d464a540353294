#pragma once

#include <QWidget>

class QComboBox;
class QToolButton;

namespace lexifold {

class TDM;
class TDBGrid;
class TDBNavigator;
class TEscapingEditor;
class TScriptView;

/// The "Phrases Exatraction" page: the stored expressions, the expression editor with its map
/// of groups, and the test bench.
class TExtractionPage : public QWidget {
    Q_OBJECT
public:
    explicit TExtractionPage(TDM &dm, QWidget *parent = nullptr);

    TDBGrid *cxGrid1 = nullptr;
    TDBNavigator *DBNavigator3 = nullptr;
    TScriptView *edRegExpr = nullptr;
    TScriptView *cxDBMemo2 = nullptr;
    /// The expression's escaping rule.
    TEscapingEditor *edEscaping = nullptr;
    QComboBox *cbSubExprs = nullptr;
    QComboBox *cbSubStrs = nullptr;
    TScriptView *edInputString = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QToolButton *SpeedButton3 = nullptr;
};

} // namespace lexifold
