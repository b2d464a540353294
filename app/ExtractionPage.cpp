/*
 * Lays out the extraction page and runs its two halves: an expression editor with a combo box of
 * its groups, and a test bench that searches a sample script. TFieldLink objects fill the editors
 * from the current record of RegExpr; a change of the expression text rebuilds m_subExprMap and
 * the list made from it, so list index and map index stay equal. A hit of the bench is listed with
 * its place packed into the item's data, which SelectSubMatch unpacks to select it in the sample.
 * Messages go through the view of m_state.
 */
#include "ExtractionPage.h"

#include "DBGrid.h"
#include "DBNavigator.h"
#include "Error.h"
#include "EscapingEditor.h"
#include "FieldLink.h"
#include "MessageBox.h"
#include "PageHelpers.h"
#include "ScriptView.h"
#include "WindowState.h"
#include "text/ScriptFile.h"
#include "unit_DialogsEx.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSettings>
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

const QString kGridSetting = QStringLiteral("ExpressionsGrid");

} // namespace

TExtractionPage::TExtractionPage(TWindowState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_bench(state.FRegExpr)
{
    TDM &dm = state.DM;
    setObjectName(QStringLiteral("TabSheet2"));
    auto *outer = new QVBoxLayout(this);
    Compact(outer);
    auto *group = new QGroupBox(tr(" Phrase extract criteria"), this);
    outer->addWidget(group);
    auto *layout = new QGridLayout(group);
    Compact(layout);

    cxGrid1 = Named(new TDBGrid(dm.RegExpr, {{QStringLiteral("RegExprName"), tr("ID")}}, false, group), "cxGrid1");
    DBNavigator3 = Named(new TDBNavigator(dm.RegExpr, true, group), "DBNavigator3");
    DBNavigator3->FollowGridOrder(cxGrid1);
    edRegExpr = Named(new TScriptView(group), "edRegExpr");
    edRegExpr->setTabChangesFocus(true);
    cxDBMemo2 = Named(new TScriptView(group), "cxDBMemo2");
    cxDBMemo2->setTabChangesFocus(true);
    // The links need no member: each is a child of its editor and is deleted with it. They fill
    // the editors at once, so textChanged has to be connected further down, after cbSubExprs
    // exists for UpdateSubExprs to use.
    new TFieldLink(dm.RegExpr, QStringLiteral("RegExpr"), edRegExpr);
    new TFieldLink(dm.RegExpr, QStringLiteral("Description"), cxDBMemo2);
    edEscaping = Named(new TEscapingEditor(group), "edEscaping");
    new TFieldLink(dm.RegExpr, QStringLiteral("Escaping"), edEscaping);
    cbSubExprs = Named(new QComboBox(group), "cbSubExprs");
    cbSubStrs = Named(new QComboBox(group), "cbSubStrs");
    for (QComboBox *box : {cbSubExprs, cbSubStrs}) {
        // The width follows the 20-character minimum and not the longest item, so a long group or
        // match does not widen the page.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(20);
    }
    edInputString = Named(new TScriptView(group), "edInputString");
    edInputString->setTabChangesFocus(true);
    SpeedButton1 = Named(FlatButton(tr("First"), tr("Exec r.e. for input string"), group), "SpeedButton1");
    SpeedButton2 = Named(FlatButton(tr("Next"), tr("Exec from last match"), group), "SpeedButton2");
    SpeedButton3 = Named(FlatButton(tr("File"), tr("Load from file"), group), "SpeedButton3");

    layout->addWidget(BuddyLabel(tr("Reg Expression Name:"), cxGrid1, group), 0, 0);
    // The grid spans rows 1 to 3 beside the expression and its description; rows 5 to 7, the
    // bench, span both columns.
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

    // The escaping editor comes before the description since it sits in the row above it. The
    // chain relies on setTabChangesFocus, without which Tab would be typed into edRegExpr instead
    // of leaving it.
    ChainTabOrder({cxGrid1, DBNavigator3, edRegExpr, edEscaping, cxDBMemo2, cbSubExprs, cbSubStrs, SpeedButton1,
                   SpeedButton2, SpeedButton3, edInputString});

    connect(edRegExpr, &QPlainTextEdit::textChanged, this, [this] { UpdateSubExprs(false); });
    connect(cbSubExprs, &QComboBox::activated, this, [this] { SelectSubExprText(); });
    connect(cbSubStrs, &QComboBox::activated, this, [this] { SelectSubMatch(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { ExecInputString(false); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { ExecInputString(true); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
}

QString TExtractionPage::ExpressionText() const
{
    return edRegExpr->ExactText();
}

void TExtractionPage::SetGridMenu(QMenu *menu)
{
    // The position comes in viewport coordinates, so it is mapped from the viewport and not from
    // the grid with its header. With menu as the receiver, the connection ends when the menu is
    // deleted.
    connect(cxGrid1, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &pos) { menu->popup(cxGrid1->viewport()->mapToGlobal(pos)); });
}

void TExtractionPage::SaveLayout(QSettings &settings) const
{
    settings.setValue(kGridSetting, cxGrid1->horizontalHeader()->saveState());
}

void TExtractionPage::RestoreLayout(const QSettings &settings)
{
    if (settings.contains(kGridSetting))
        cxGrid1->RestoreColumns(settings.value(kGridSetting).toByteArray());
}

void TExtractionPage::SetMessage(const QString &text)
{
    m_state.View().SetMessage(text);
}

void TExtractionPage::UpdateSubExprs(bool showPosition)
{
    const int code = BuildSubExprMap(edRegExpr->ExactText(), m_subExprMap, false);
    SetMessage(SubExprDiagnostic(code, showPosition));
    const int position = SubExprDiagnosticPos(code);
    // Positions count from 1 and the editor from 0: position 4 selects the one character at offset
    // 3. While the user types, showPosition is false, so neither focus nor selection moves.
    if (showPosition && position > 0) {
        emit ShowRequested();
        edRegExpr->setFocus();
        edRegExpr->SelectExact(position - 1, 1);
    }
    cbSubExprs->clear();
    for (int i = 0; i < m_subExprMap.size(); ++i) {
        const TSubExprEntry &entry = m_subExprMap[i];
        cbSubExprs->addItem(SubExprCaption(i, entry), quint32(entry.Start) + quint32(entry.Length) * 65536u);
    }
    // Qt makes the first item added to an empty combo box current, which would name the first
    // group wherever the caret is.
    cbSubExprs->setCurrentIndex(-1); // a fresh list has no chosen item until the caret picks one
    SelectSubExprAtCaret();
}

void TExtractionPage::SelectSubExprAtCaret()
{
    // The map holds offsets into ExactText, so the caret is converted to the same count first. A
    // negative index leaves the choice as it was.
    const int index = SubExprAtCaret(m_subExprMap, edRegExpr->ToExactPos(edRegExpr->textCursor().position()));
    if (index >= 0)
        cbSubExprs->setCurrentIndex(index);
}

void TExtractionPage::SelectSubExprText()
{
    const int index = cbSubExprs->currentIndex();
    int start = 0;
    int length = 0;
    if (index >= 0 && index < m_subExprMap.size() && SubExprSelection(m_subExprMap[index], start, length))
        edRegExpr->SelectExact(start, length);
}

void TExtractionPage::ExecInputString(bool fromLastMatch)
{
    const QString expression = edRegExpr->ExactText();
    m_state.FollowProjectCodePage(); // \xNN as the project's scripts have it
    // Only First hands over the sample; Next passes just the expression and goes on from the last
    // match.
    const TTestBench::TResult result = fromLastMatch ? m_bench.Next(expression)
                                                     : m_bench.First(expression, edInputString->ExactText());
    SetMessage(result.message);
    if (result.kind != TTestBench::TResult::Found) {
        cbSubStrs->hide();
        return;
    }
    cbSubStrs->clear();
    // Start and length ride on the item packed in 32 bits, as the bench has always kept them.
    for (const TTestBench::TSubMatch &item : result.items)
        cbSubStrs->addItem(item.Caption, quint32(item.Start) + quint32(item.Length) * 65536u);
    cbSubStrs->show();
    cbSubStrs->setCurrentIndex(0);
    // Called directly, since setCurrentIndex does not emit activated. With an item to select, it
    // replaces the message set above by position and length.
    SelectSubMatch();
}

void TExtractionPage::SelectSubMatch()
{
    const int index = cbSubStrs->currentIndex();
    if (index < 0 || index >= cbSubStrs->count())
        return;
    // Example: start 5 and length 3 were packed as 3 * 65536 + 5 = 196613; the low 16 bits give
    // back 5 and the high 16 bits 3. Starts count from 1, so the selection begins at offset 4.
    const quint32 value = cbSubStrs->itemData(index).toUInt();
    const int start = int(value & 0xFFFFu);
    const int length = int(value >> 16);
    edInputString->setFocus();
    edInputString->SelectExact(start - 1, length);
    SetMessage(tr("Pos: %1, Len: %2").arg(edInputString->ExactSelStart()).arg(edInputString->ExactSelLength()));
}

void TExtractionPage::SpeedButton3Click()
{
    try {
        const Dataset &projects = m_state.DM.ProductsList;
        // Without a current project the dialog gets an empty folder; without a chosen path the
        // sample stays as it is.
        const QString folder = projects.IsOpen() && projects.CurrentRow() >= 0
                                   ? projects.FieldAsString(QStringLiteral("SrcPath"))
                                   : QString();
        const std::optional<QString> path = TOpenDialogEx::Execute(this, folder);
        if (!path)
            return;
        // Emptied before the file is read: if ReadScriptFile throws, the message appears over an
        // empty sample, not over the former script.
        edInputString->SetExactText(QString());
        edInputString->SetExactText(ReadScriptFile(*path, m_state.DM.ProjectEncoding()).FText);
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
}

} // namespace lexifold
