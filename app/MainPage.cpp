/*
 * Builds the page that shows the current file's phrases in a grid above its source text, its
 * translation and the suggestions. Phrases pass from the WordsList dataset through PhraseFilter to
 * the grid; the state box sets the filter, and the find box moves over the columns the user can
 * read. The constructor makes and wires everything and fills the file label once; after that,
 * dataset signals keep the label current. The other methods mainly pass calls on to the two script
 * views, with positions counted in the exact text.
 */
#include "MainPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "ElidedLabel.h"
#include "GridFindBox.h"
#include "PageHelpers.h"
#include "PhraseFilter.h"
#include "ScriptView.h"
#include "SuggestionPanel.h"
#include "data/PhraseState.h"
#include "data/datamodule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace lexifold {

namespace {

// SaveLayout and RestoreLayout share these keys, so a renamed key leaves layouts saved earlier
// unread.
const QString kGridSetting = QStringLiteral("PhrasesGrid");
const QString kGridAndTextsSetting = QStringLiteral("MainSplitter");
const QString kTextsSetting = QStringLiteral("TextsSplitter");

} // namespace

// The order of creation matters: the filter goes into the grid's constructor, and the grid into
// the find box's. The data module is kept by reference and captured by the grid's callback, so it
// must outlive the page.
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
    CurrentFile = new TElidedLabel(this);

    // The grid's header shows the field name of the token column.
    PhraseFilter = new TPhraseFilter(colToken, colSrcWord, colDstWord, colState);
    // The fields must stand in the order of TColumn, from colId = 0 to colState = 4: the filter,
    // the find box, the widths and the sorting address columns by those numbers.
    cxGridClassMembersParams = new TDBGrid(dm.WordsList,
                                           {{QStringLiteral("id"), tr("ID"), true},
                                            {QStringLiteral("Token"), tr("Token")},
                                            {QStringLiteral("SrcWord"), tr("Original Phrase")},
                                            {QStringLiteral("DstWord"), tr("Translated Pharse")},
                                            {QStringLiteral("State"), tr("State"), true}},
                                           true, this, PhraseFilter);
    // Several rows can be chosen, to be marked reviewed at once.
    cxGridClassMembersParams->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cbStateFilter = new QComboBox(this);
    cbStateFilter->addItem(tr("All phrases"));
    // The kind of item data tells the choices apart: none for all phrases, an int for a state, a
    // string for problems.
    for (const TPhraseState state : {TPhraseState::Untranslated, TPhraseState::NeedsReview, TPhraseState::Translated})
        cbStateFilter->addItem(TPhraseFilter::StateText(state), int(state));
    cbStateFilter->addItem(tr("with problems"), QStringLiteral("problems"));
    cbStateFilter->setToolTip(tr("Which phrases the grid shows"));
    // Connected after the items are added, because the first item becomes current by itself and
    // would run this at once. The filter starts without a state and without the problem check,
    // which already matches "All phrases". Choosing a state gives an int, so problems is false and
    // the state is set; choosing problems gives a string, so the state is cleared.
    connect(cbStateFilter, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant choice = cbStateFilter->currentData();
        const bool problems = choice.typeId() == QMetaType::QString;
        PhraseFilter->SetProblemsOnly(problems);
        PhraseFilter->SetState(choice.isValid() && !problems ? std::optional(PhraseStateOf(choice)) : std::nullopt);
    });
    // Phrases without a translation come first; the dataset keeps its id order.
    cxGridClassMembersParams->horizontalHeader()->setSortIndicator(colDstWord, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's indicator, so the indicator has to be set
    // before. Ascending order puts empty translations on top.
    cxGridClassMembersParams->setSortingEnabled(true);
    cxGridClassMembersParams->setColumnWidth(colId, 50);
    cxGridClassMembersParams->setColumnWidth(colToken, 120);
    // Original and translation share what ID and token leave, evenly until the user drags.
    cxGridClassMembersParams->setColumnWidth(colSrcWord, 100);
    cxGridClassMembersParams->setColumnWidth(colDstWord, 100);
    // The state's words need no more room than they take.
    cxGridClassMembersParams->setColumnWidth(colState, cxGridClassMembersParams->fontMetrics().horizontalAdvance(
                                                           TPhraseFilter::StateText(TPhraseState::Untranslated))
                                                           + 16);
    cxGridClassMembersParams->horizontalHeader()->setSectionResizeMode(colState, QHeaderView::Fixed);
    cxGridClassMembersParams->ShareWidth({colSrcWord, colDstWord});
    DBNavigator1->FollowGridOrder(cxGridClassMembersParams);
    // Unfinished: not translated yet, or waiting for review.
    cxGridClassMembersParams->IsUnfinished = [&words = dm.WordsList](int row) {
        // The field is looked up on each call, so the answer follows the dataset's present fields.
        // The row goes to the dataset as it is: it must be a dataset row, not a row of the sorted
        // and filtered grid.
        const int state = int(words.FieldNames().indexOf(phrase_fields::State));
        if (state >= 0)
            return PhraseStateOf(words.Value(row, state)) != TPhraseState::Translated;
        // Without a state field, an empty translation is what counts as unfinished.
        return words.Value(row, int(words.FieldNames().indexOf(QStringLiteral("DstWord")))).toString().isEmpty();
    };
    GridFind = new TGridFindBox(cxGridClassMembersParams, {colToken, colSrcWord, colDstWord}, this);

    top->addWidget(chbUseToken);
    top->addWidget(SpeedButton4);
    top->addWidget(DBNavigator1);
    top->addWidget(CurrentFile, 1);
    layout->addLayout(top);
    // Which phrases the grid shows and where the search is, right above the grid.
    auto *gridBar = new QHBoxLayout;
    gridBar->addWidget(cbStateFilter);
    gridBar->addWidget(GridFind, 1);
    layout->addLayout(gridBar);

    mSrcScript = new TScriptView(this);
    mSrcScript->setReadOnly(true);
    // This must follow setReadOnly, which resets the flags to selection by mouse alone; the other
    // way round, selecting by keyboard would be lost.
    mSrcScript->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mSrcScript->setTabChangesFocus(true); // nothing to type into it
    mDstScript = new TScriptView(this);

    // Qt::Horizontal sets the views side by side; HorizontalSplitter below is Qt::Vertical and
    // stacks the grid over this splitter.
    VerticalSplitter = new QSplitter(Qt::Horizontal, this);
    VerticalSplitter->addWidget(mSrcScript);
    VerticalSplitter->addWidget(mDstScript);
    Suggestions = new TSuggestionPanel(dm, true, this);
    VerticalSplitter->addWidget(Suggestions);
    HorizontalSplitter = new QSplitter(Qt::Vertical, this);
    HorizontalSplitter->addWidget(cxGridClassMembersParams);
    HorizontalSplitter->addWidget(VerticalSplitter);
    HorizontalSplitter->setStretchFactor(0, 1);
    HorizontalSplitter->setStretchFactor(1, 1);
    layout->addWidget(HorizontalSplitter, 1);

    // The grid was created before the state box and the find box that stand above it, so by order
    // of creation Tab would reach it too early.
    ChainTabOrder({chbUseToken, SpeedButton4, DBNavigator1, cbStateFilter, GridFind, cxGridClassMembersParams,
                   mSrcScript, mDstScript});

    // A file's row notices come before the file list has moved its current row off a removed
    // one; its move follows with a notice of its own.
    connect(&dm.FileName, &Dataset::Reset, this, &TMainPage::ShowCurrentFile);
    connect(&dm.FileName, &Dataset::CurrentChanged, this, &TMainPage::ShowCurrentFile);
    connect(&dm.WordsList, &Dataset::Reset, this, &TMainPage::ShowCurrentFile);
    connect(&dm.WordsList, &Dataset::RowInserted, this, &TMainPage::ShowCurrentFile);
    connect(&dm.WordsList, &Dataset::RowRemoved, this, &TMainPage::ShowCurrentFile);
    // The signals above tell only of later changes, so the label needs this first call.
    ShowCurrentFile();
    NameControls();

    connect(SpeedButton4, &QToolButton::clicked, this, &TMainPage::TranslateAsked);
    // Serves two signals: moving the caret with nothing selected does not emit selectionChanged,
    // while a changed selection can emit both. Receivers may therefore get the same start and
    // length twice.
    const auto selectionChanged = [this] {
        emit SourceSelectionChanged(mSrcScript->ExactSelStart(), mSrcScript->ExactSelLength());
    };
    connect(mSrcScript, &QPlainTextEdit::selectionChanged, this, selectionChanged);
    connect(mSrcScript, &QPlainTextEdit::cursorPositionChanged, this, selectionChanged);
}

void TMainPage::NameControls()
{
    Named(chbUseToken, "chbUseToken");
    Named(SpeedButton4, "SpeedButton4");
    Named(DBNavigator1, "DBNavigator1");
    Named(CurrentFile, "CurrentFile");
    Named(GridFind, "GridFind");
    Named(cbStateFilter, "cbStateFilter");
    Named(cxGridClassMembersParams, "cxGridClassMembersParams");
    Named(PhraseFilter, "PhraseFilter");
    Named(HorizontalSplitter, "HorizontalSplitter");
    Named(VerticalSplitter, "VerticalSplitter");
    Named(mSrcScript, "mSrcScript");
    Named(mDstScript, "mDstScript");
    Named(Suggestions, "Suggestions");
}

QString TMainPage::SourceText() const
{
    return mSrcScript->ExactText();
}

void TMainPage::SetSourceText(const QString &text)
{
    mSrcScript->SetExactText(text);
}

void TMainPage::SelectSource(int start, int length)
{
    mSrcScript->SelectExact(start, length);
}

QString TMainPage::TranslationText() const
{
    return mDstScript->ExactText();
}

void TMainPage::SetTranslationText(const QString &text)
{
    mDstScript->SetExactText(text);
}

// The document is taken by value and moved on, so a caller that is done with it can move it in.
void TMainPage::SetTranslationDocument(TScriptDocument document)
{
    mDstScript->SetExactDocument(std::move(document));
}

TDocumentLook TMainPage::TranslationLook() const
{
    return mDstScript->Look();
}

void TMainPage::SetTranslationReadOnly(bool readOnly)
{
    mDstScript->setReadOnly(readOnly);
}

void TMainPage::SetTranslationCaret(int position)
{
    mDstScript->SetExactCaret(position);
}

bool TMainPage::UseToken() const
{
    return chbUseToken->isChecked();
}

// Repeated calls step through the matches without wrapping. With "ab ab" and nothing selected,
// looking for "ab" starts at 0 and selects 0 to 2; the next call starts at 2 and finds 3; the one
// after starts at 5, returns -1 and leaves the selection as it was.
int TMainPage::FindInSource(const QString &text)
{
    // From just after the selection; from the top whatever the caret when nothing is selected.
    const int length = mSrcScript->ExactSelLength();
    const int start = length > 0 ? mSrcScript->ExactSelStart() + length : 0;
    // An empty text is ruled out first, because indexOf would find it at the start position.
    const qsizetype found = text.isEmpty() ? -1 : mSrcScript->ExactText().indexOf(text, start, Qt::CaseSensitive);
    if (found < 0)
        return -1;
    // Asked before the focus is set, since a view on a hidden page cannot take the keyboard yet.
    emit ShowRequested();
    mSrcScript->setFocus();
    mSrcScript->SelectExact(int(found), int(text.size()));
    return int(found);
}

void TMainPage::SetGridMenu(QMenu *menu)
{
    // With the menu as context object the connection ends when the menu is deleted, so the
    // captured pointer is not used afterwards. A scroll area gives the position in viewport
    // coordinates, hence the viewport's mapToGlobal.
    connect(cxGridClassMembersParams, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &pos) { menu->popup(cxGridClassMembersParams->viewport()->mapToGlobal(pos)); });
}

void TMainPage::SaveLayout(QSettings &settings) const
{
    settings.setValue(kGridAndTextsSetting, HorizontalSplitter->saveState());
    settings.setValue(kTextsSetting, VerticalSplitter->saveState());
    settings.setValue(kGridSetting, cxGridClassMembersParams->horizontalHeader()->saveState());
}

void TMainPage::RestoreLayout(const QSettings &settings)
{
    // A missing setting gives an empty array, which QSplitter refuses, keeping its sizes. The
    // grid's setting is tested with contains instead, so RestoreColumns is not called without a
    // saved value.
    HorizontalSplitter->restoreState(settings.value(kGridAndTextsSetting).toByteArray());
    VerticalSplitter->restoreState(settings.value(kTextsSetting).toByteArray());
    if (settings.contains(kGridSetting))
        cxGridClassMembersParams->RestoreColumns(settings.value(kGridSetting).toByteArray());
}

void TMainPage::ShowCurrentFile()
{
    const Dataset &files = m_dm.FileName;
    const Dataset &words = m_dm.WordsList;
    // The current row can briefly lie past the end: when the last of 3 files goes, it may still be
    // 2 while the count is already 2.
    if (!files.IsOpen() || files.CurrentRow() < 0 || files.CurrentRow() >= files.RecordCount()) {
        CurrentFile->SetFullText(tr("No file chosen"));
        return;
    }
    // A closed phrase list counts as 0 phrases, so the file's name is still shown.
    const int count = words.IsOpen() ? words.RecordCount() : 0;
    const QString name = files.FieldAsString(QStringLiteral("FileName"));
    CurrentFile->SetFullText(count == 1 ? tr("%1: 1 phrase").arg(name) : tr("%1: %2 phrases").arg(name).arg(count));
}

} // namespace lexifold
