#include "MainPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "PageHelpers.h"
#include "ScriptView.h"
#include "data/datamodule.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexifold {

TMainPage::TMainPage(TDM &dm, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto *layout = new QVBoxLayout(this);
    Compact(layout);
    auto *top = new QHBoxLayout;
    chbUseToken = new QCheckBox(tr("Use token"), this);
    chbUseToken->setChecked(true);
    SpeedButton4 = new QToolButton(this);
    SpeedButton4->setText(tr("Translate"));
    SpeedButton4->setAutoRaise(true);
    DBNavigator1 = new TDBNavigator(dm.WordsList, false, this);
    top->addWidget(chbUseToken);
    top->addWidget(SpeedButton4);
    top->addWidget(DBNavigator1);
    top->addStretch();
    layout->addLayout(top);

    // The grid's header shows the field name of the token column.
    cxGridClassMembersParams = new TDBGrid(dm.WordsList,
                                           {{QStringLiteral("id"), tr("ID"), true},
                                            {QStringLiteral("Token"), tr("Token")},
                                            {QStringLiteral("SrcWord"), tr("Original Phrase")},
                                            {QStringLiteral("DstWord"), tr("Translated Pharse")}},
                                           true, this);
    // Phrases without a translation come first; the dataset keeps its id order.
    cxGridClassMembersParams->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    cxGridClassMembersParams->setSortingEnabled(true);
    cxGridClassMembersParams->setColumnWidth(0, 50);
    cxGridClassMembersParams->setColumnWidth(1, 120);
    cxGridClassMembersParams->setColumnWidth(2, 240);

    mSrcScript = new TScriptView(this);
    mSrcScript->setReadOnly(true);
    mSrcScript->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mDstScript = new TScriptView(this);

    VerticalSplitter = new QSplitter(Qt::Horizontal, this);
    VerticalSplitter->addWidget(mSrcScript);
    VerticalSplitter->addWidget(mDstScript);
    HorizontalSplitter = new QSplitter(Qt::Vertical, this);
    HorizontalSplitter->addWidget(cxGridClassMembersParams);
    HorizontalSplitter->addWidget(VerticalSplitter);
    HorizontalSplitter->setStretchFactor(0, 1);
    HorizontalSplitter->setStretchFactor(1, 1);
    layout->addWidget(HorizontalSplitter, 1);
}

} // namespace lexifold
