#include "ExtractionPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "EscapingEditor.h"
#include "FieldLink.h"
#include "PageHelpers.h"
#include "ScriptView.h"
#include "data/datamodule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexifold {

namespace {

QToolButton *FlatButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setMinimumWidth(48);
    return button;
}

} // namespace

TExtractionPage::TExtractionPage(TDM &dm, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    auto *outer = new QVBoxLayout(this);
    Compact(outer);
    auto *group = new QGroupBox(tr(" Phrase extract criteria"), this);
    outer->addWidget(group);
    auto *layout = new QGridLayout(group);
    Compact(layout);

    cxGrid1 = new TDBGrid(dm.RegExpr, {{QStringLiteral("RegExprName"), tr("ID")}}, false, group);
    DBNavigator3 = new TDBNavigator(dm.RegExpr, true, group);
    DBNavigator3->FollowGridOrder(cxGrid1);
    edRegExpr = new TScriptView(group);
    edRegExpr->setTabChangesFocus(true);
    cxDBMemo2 = new TScriptView(group);
    cxDBMemo2->setTabChangesFocus(true);
    new TFieldLink(dm.RegExpr, QStringLiteral("RegExpr"), edRegExpr);
    new TFieldLink(dm.RegExpr, QStringLiteral("Description"), cxDBMemo2);
    edEscaping = new TEscapingEditor(group);
    new TFieldLink(dm.RegExpr, QStringLiteral("Escaping"), edEscaping);
    cbSubExprs = new QComboBox(group);
    cbSubStrs = new QComboBox(group);
    for (QComboBox *box : {cbSubExprs, cbSubStrs}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(20);
    }
    edInputString = new TScriptView(group);
    edInputString->setTabChangesFocus(true);
    SpeedButton1 = FlatButton(tr("First"), tr("Exec r.e. for input string"), group);
    SpeedButton2 = FlatButton(tr("Next"), tr("Exec from last match"), group);
    SpeedButton3 = FlatButton(tr("File"), tr("Load from file"), group);

    layout->addWidget(BuddyLabel(tr("Reg Expression Name:"), cxGrid1, group), 0, 0);
    layout->addWidget(cxGrid1, 1, 0, 3, 1);
    layout->addWidget(DBNavigator3, 4, 0);
    layout->addWidget(BuddyLabel(tr("Reg Expression:"), edRegExpr, group), 0, 1);
    layout->addWidget(edRegExpr, 1, 1);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(BuddyLabel(tr("Description:"), cxDBMemo2, group));
    descriptionRow->addStretch();
    descriptionRow->addWidget(edEscaping);
    layout->addLayout(descriptionRow, 2, 1);
    layout->addWidget(cxDBMemo2, 3, 1);
    auto *subExprRow = new QHBoxLayout;
    subExprRow->addWidget(BuddyLabel(tr("Subexpressions:"), cbSubExprs, group));
    subExprRow->addWidget(cbSubExprs, 1);
    layout->addLayout(subExprRow, 4, 1);

    auto *benchRow = new QHBoxLayout;
    benchRow->addWidget(BuddyLabel(tr("Reg. expr. found:"), cbSubStrs, group));
    benchRow->addWidget(cbSubStrs, 1);
    benchRow->addWidget(SpeedButton1);
    benchRow->addWidget(SpeedButton2);
    benchRow->addWidget(SpeedButton3);
    layout->addLayout(benchRow, 5, 0, 1, 2);
    layout->addWidget(BuddyLabel(tr("Script for test:"), edInputString, group), 6, 0, 1, 2);
    layout->addWidget(edInputString, 7, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(3, 1);
    layout->setRowStretch(7, 3);

    ChainTabOrder({cxGrid1, DBNavigator3, edRegExpr, edEscaping, cxDBMemo2, cbSubExprs, cbSubStrs, SpeedButton1,
                   SpeedButton2, SpeedButton3, edInputString});
}

} // namespace lexifold
