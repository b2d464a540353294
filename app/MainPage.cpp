#include "MainPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "Error.h"
#include "MessageBox.h"
#include "PageHelpers.h"
#include "PhraseFilter.h"
#include "ScriptView.h"
#include "data/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexifold {

TMainPage::TMainPage(TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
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
    cbStateFilter = new QComboBox(this);
    cbStateFilter->addItem(tr("All phrases"));
    for (const TPhraseState state : {TPhraseState::Untranslated, TPhraseState::NeedsReview, TPhraseState::Translated})
        cbStateFilter->addItem(TPhraseFilter::StateText(state), int(state));
    cbStateFilter->setToolTip(tr("Which phrases the grid shows"));
    edPhraseSearch = new QLineEdit(this);
    edPhraseSearch->setPlaceholderText(tr("Find in source and translation"));
    edPhraseSearch->setToolTip(tr("Enter finds the next phrase whose source or translation holds the text"));
    edPhraseSearch->setClearButtonEnabled(true);
    top->addWidget(BuddyLabel(tr("Show:"), cbStateFilter, this));
    top->addWidget(cbStateFilter);
    top->addWidget(edPhraseSearch);
    layout->addLayout(top);

    // The grid's header shows the field name of the token column.
    PhraseFilter = new TPhraseFilter(StateColumn);
    cxGridClassMembersParams = new TDBGrid(dm.WordsList,
                                           {{QStringLiteral("id"), tr("ID"), true},
                                            {QStringLiteral("Token"), tr("Token")},
                                            {QStringLiteral("SrcWord"), tr("Original Phrase")},
                                            {QStringLiteral("DstWord"), tr("Translated Pharse")},
                                            {QStringLiteral("State"), tr("State"), true}},
                                           true, this, PhraseFilter);
    // Several rows can be chosen, to be marked reviewed at once.
    cxGridClassMembersParams->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(cbStateFilter, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant state = cbStateFilter->currentData();
        PhraseFilter->SetState(state.isValid() ? std::optional(PhraseStateOf(state)) : std::nullopt);
    });
    connect(edPhraseSearch, &QLineEdit::returnPressed, this, [this] {
        try {
            FindPhrase();
        } catch (const Error &e) {
            TMessageBox::Error(this, e.message());
        }
    });
    // Phrases without a translation come first; the dataset keeps its id order.
    cxGridClassMembersParams->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
    cxGridClassMembersParams->setSortingEnabled(true);
    cxGridClassMembersParams->setColumnWidth(0, 50);
    cxGridClassMembersParams->setColumnWidth(1, 120);
    cxGridClassMembersParams->setColumnWidth(2, 240);
    cxGridClassMembersParams->setColumnWidth(3, 240);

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

bool TMainPage::FindPhrase()
{
    const QString text = edPhraseSearch->text();
    Dataset &words = m_dm.WordsList;
    TDBGrid *grid = cxGridClassMembersParams;
    const int rows = PhraseFilter->rowCount();
    if (text.isEmpty() || !words.IsOpen() || rows == 0)
        return false;
    const int current = grid->GridRowOf(words.CurrentRow());
    for (int step = 1; step <= rows; ++step) {
        const int row = (current + step) % rows; // from the row after the current one, round
        const int record = grid->DatasetRowOf(row);
        for (const int column : {2, 3}) {
            if (PhraseFilter->index(row, column).data(Qt::EditRole).toString().contains(text, Qt::CaseInsensitive)) {
                words.MoveTo(record);
                return true;
            }
        }
    }
    return false;
}

} // namespace lexifold
