/*
 * Lays out a dialog whose three edits are linked to the current row of the phrase list, so typing
 * goes into the list's edit and not into a copy. Showing it records the fields in m_before; Ok
 * sets the state, posts and reports the fields that differ from that record, while every way of
 * cancelling ends in reject, which cancels the list's edit. An event filter on the edits handles
 * Enter and Ctrl+Tab before they do. The translator's keys and the two fit functions are optional
 * and are checked before use.
 */
#include "editphrases.h"

#include "Error.h"
#include "FieldLink.h"
#include "MessageBox.h"
#include "ScriptView.h"
#include "SuggestionPanel.h"
#include "TranslatorKeys.h"
#include "data/PhraseState.h"
#include "data/datamodule.h"
#include "text/TextDiff.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lexifold {

namespace {

// Returns the memo and hands the box around it back through `group`; the caller places the box,
// which owns the memo.
TScriptView *GroupedMemo(const QString &caption, QWidget *parent, QGroupBox *&group)
{
    group = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(group);
    auto *memo = new TScriptView(group);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth); // phrases read as prose here
    // Tab then leaves the memo, which is why eventFilter offers Ctrl+Tab for typing one.
    memo->setTabChangesFocus(true);
    // A tab or line break in a phrase is easy to miss and ends up in the translated file.
    QTextOption option = memo->document()->defaultTextOption();
    option.setFlags(option.flags() | QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators);
    // The option is a copy, so the marks appear only once it is set back.
    memo->document()->setDefaultTextOption(option);
    layout->addWidget(memo);
    return memo;
}

} // namespace

TfrmEdit::TfrmEdit(TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(tr("Edit phrases"));
    resize(546, 201);
    setMinimumSize(546, 166);

    auto *grid = new QGridLayout(this);
    QGroupBox *srcGroup = nullptr;
    QGroupBox *dstGroup = nullptr;
    mSrcWord = GroupedMemo(tr(" Original Phrase"), this, srcGroup);
    cxDBMemo1 = GroupedMemo(tr(" Translated Phrase"), this, dstGroup);
    grid->addWidget(srcGroup, 0, 0);
    grid->addWidget(dstGroup, 0, 1);
    // Extra height goes to the two memos; the token and button row, the earlier source and the
    // suggestions lie in rows 1, 2 and 3.
    grid->setRowStretch(0, 1);
    lbPrevSource = new QLabel(this);
    lbPrevSource->setWordWrap(true);
    lbPrevSource->setTextFormat(Qt::RichText);
    lbPrevSource->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbPrevSource->hide();
    grid->addWidget(lbPrevSource, 2, 0, 1, 2);

    auto *tokenRow = new QHBoxLayout;
    auto *tokenLabel = new QLabel(tr("Token:"), this);
    cxDBTextEdit1 = new QLineEdit(this);
    tokenLabel->setBuddy(cxDBTextEdit1);
    tokenRow->addWidget(tokenLabel);
    tokenRow->addWidget(cxDBTextEdit1);
    grid->addLayout(tokenRow, 1, 0);

    auto *buttons = new QHBoxLayout;
    cxButton1 = new QPushButton(tr("Ok"), this);
    cxButton2 = new QPushButton(tr("Cancel"), this);
    // QDialog would otherwise let Enter press one of its buttons; in the edits, Enter is handled
    // by eventFilter.
    cxButton1->setAutoDefault(false);
    cxButton2->setAutoDefault(false);
    FitLabel = new QLabel(tr("Does not fit the file"), this);
    FitLabel->setStyleSheet(QStringLiteral("color: #b00000"));
    FitLabel->setToolTip(tr("The file's expression would not read this translation back: it would break the file."));
    FitLabel->hide();
    EscapeButton = new QPushButton(tr("Escape for the file"), this);
    EscapeButton->setAutoDefault(false);
    EscapeButton->hide();
    buttons->addWidget(FitLabel);
    buttons->addWidget(EscapeButton);
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    grid->addLayout(buttons, 1, 1);
    // Passing false leaves a taken suggestion in the open edit, so Ok stores it and Cancel drops
    // it.
    Suggestions = new TSuggestionPanel(m_dm, false, this);
    grid->addWidget(Suggestions, 3, 0, 1, 2);

    // The same three fields are recorded in showEvent; one linked only here would be stored
    // without a FieldEdited signal.
    new TFieldLink(m_dm.WordsList, QStringLiteral("SrcWord"), mSrcWord);
    new TFieldLink(m_dm.WordsList, QStringLiteral("DstWord"), cxDBMemo1);
    new TFieldLink(m_dm.WordsList, QStringLiteral("Token"), cxDBTextEdit1);

    // The editor follows the current phrase wherever it moves.
    connect(&m_dm.WordsList, &Dataset::Reset, this, [this] { ShowPrevSource(); });
    connect(&m_dm.WordsList, &Dataset::CurrentChanged, this, [this] { ShowPrevSource(); });
    connect(&m_dm.WordsList, &Dataset::RowChanged, this, [this] { ShowPrevSource(); });
    for (QWidget *editor :
         {static_cast<QWidget *>(mSrcWord), static_cast<QWidget *>(cxDBMemo1), static_cast<QWidget *>(cxDBTextEdit1)})
        editor->installEventFilter(this);
    cxButton1->setToolTip(tr("Ok (Enter or Ctrl+Enter)"));
    connect(cxButton1, &QPushButton::clicked, this, &TfrmEdit::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmEdit::cxButton2Click);
    connect(EscapeButton, &QPushButton::clicked, this, &TfrmEdit::EscapeButtonClick);
    // The signal comes for text set by the program too, so the label also follows a change of
    // phrase.
    connect(cxDBMemo1, &QPlainTextEdit::textChanged, this, &TfrmEdit::ShowFit);
}

void TfrmEdit::ShowFit()
{
    // The links can change the text while the dialog is hidden; showEvent calls this again once it
    // is visible.
    if (!isVisible())
        return;
    const QString typed = cxDBMemo1->ExactText();
    // Only a definite "no" counts as a misfit: a missing function or an empty answer is taken as
    // fitting, so no warning is shown on a guess.
    const bool fits = !FitsTyped || FitsTyped(typed).value_or(true);
    FitLabel->setVisible(!fits);
    // The escaped form is worked out only for a misfit, and the button appears only if there is
    // one.
    EscapeButton->setVisible(!fits && EscapedTyped && EscapedTyped(typed).has_value());
}

void TfrmEdit::EscapeButtonClick()
{
    // Asked again for the text as it is now, rather than kept from ShowFit.
    const std::optional<QString> escaped = EscapedTyped ? EscapedTyped(cxDBMemo1->ExactText()) : std::nullopt;
    if (!escaped)
        return;
    // As if typed: the field follows and Ctrl+Z takes it back.
    cxDBMemo1->selectAll();
    // Replaces the selection as an edit that can be undone, where setPlainText would clear the
    // undo history; the change also runs ShowFit again.
    cxDBMemo1->insertPlainText(*escaped);
    cxDBMemo1->setFocus();
}

void TfrmEdit::SetTranslatorKeys(TTranslatorKeys *keys)
{
    // The pointer is kept for OkAndNext and not owned; it must not be null here and has to stay
    // valid as long as the dialog is used.
    m_keys = keys;
    keys->AddTo(this, false);
    auto *okAndNext = new QAction(tr("Ok and next unfinished"), this);
    okAndNext->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    okAndNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(okAndNext, &QAction::triggered, this, &TfrmEdit::OkAndNext);
    addAction(okAndNext);
    cxButton1->setToolTip(tr("Accept as translated (Ctrl+Enter: and on to the next unfinished phrase)"));
}

void TfrmEdit::OkAndNext()
{
    // Chosen before the post: the accepted phrase may move in the grid's order.
    const int next = m_keys ? m_keys->UnfinishedRow(1) : -1;
    // After a failed post the dialog stays open on the same phrase, with the error already shown.
    if (!PostAsTranslated())
        return;
    // Closed before the move, so the hidden suggestion panel does not query the memory for the
    // next phrase.
    accept();
    if (next < 0)
        return;
    // Caught apart from the post: the accepted phrase is already stored, and only the move has
    // failed.
    try {
        m_dm.WordsList.MoveTo(next);
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
}

void TfrmEdit::ShowPrevSource()
{
    const Dataset &words = m_dm.WordsList;
    // The field is looked for first, and an absent one is treated like an empty one: nothing to
    // show.
    const QString before = words.IsOpen() && words.RecordCount() > 0 && words.HasField(phrase_fields::PrevSrcWord)
                               ? words.FieldAsString(phrase_fields::PrevSrcWord)
                               : QString();
    if (before.isEmpty()) {
        lbPrevSource->hide();
        return;
    }
    QString marked;
    // Compared from the earlier source to the present one: when "Open file" has become "Open the
    // file", "the" is marked as added.
    for (const TDiffPiece &piece : DiffWords(before, words.FieldAsString(QStringLiteral("SrcWord")))) {
        const QString text = piece.text.toHtmlEscaped();
        switch (piece.kind) {
        case TDiffPiece::Kind::Same:
            marked += text;
            break;
        case TDiffPiece::Kind::Removed:
            marked += QStringLiteral("<span style=\"background:#f8c8c8;text-decoration:line-through\">") + text
                      + QStringLiteral("</span>");
            break;
        case TDiffPiece::Kind::Added:
            marked += QStringLiteral("<span style=\"background:#c8ecc8\">") + text + QStringLiteral("</span>");
            break;
        }
    }
    lbPrevSource->setText(tr("The source changed; the translation was made for: %1").arg(marked));
    lbPrevSource->show();
}

void TfrmEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ShowPrevSource();
    // The dialog can be shown again for another phrase, so the earlier record must go first.
    m_before.clear();
    if (m_dm.WordsList.IsOpen() && m_dm.WordsList.CurrentRow() >= 0)
        for (const QString &field : {QStringLiteral("SrcWord"), QStringLiteral("DstWord"), QStringLiteral("Token")})
            m_before.insert(field, m_dm.WordsList.FieldAsString(field));
    ShowFit();
    // The translation is what one comes here to type.
    QTimer::singleShot(0, cxDBMemo1, [this] { cxDBMemo1->setFocus(Qt::ActiveWindowFocusReason); });
}

bool TfrmEdit::PostAsTranslated()
{
    try {
        Dataset &words = m_dm.WordsList;
        // Typing may already have begun an edit through the links; if not, one is needed, because
        // the state is set even when no text was changed.
        if (!words.IsEditing())
            words.Edit();
        SetPhraseState(words, TPhraseState::Translated);
        words.Post();
        const qint64 id = words.FieldAsInteger(QStringLiteral("id"));
        // Compared after the post, so the signal carries what the list holds then. If only the
        // translation changed, one signal is sent for DstWord; several come in no fixed order.
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
            if (words.FieldAsString(it.key()) != it.value())
                emit FieldEdited(id, it.key(), it.value(), words.FieldAsString(it.key()));
        return true;
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
        return false;
    }
}

void TfrmEdit::cxButton1Click()
{
    if (PostAsTranslated())
        accept();
}

bool TfrmEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Null for the token's line edit, which takes neither line breaks nor tabs.
    auto *memo = qobject_cast<TScriptView *>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Tested before plain Enter, which would otherwise accept the phrase. In the token edit or a
    // read-only memo the key is swallowed without effect.
    if (enter && (key->modifiers() & Qt::ShiftModifier)) {
        if (memo && !memo->isReadOnly())
            memo->insertPlainText(QStringLiteral("\n")); // a paragraph, not the line separator Qt types
        return true;
    }
    // Ctrl+Enter gets here only if no shortcut took it, that is without SetTranslatorKeys; it is
    // then a plain Ok.
    if (enter) {
        cxButton1Click();
        return true;
    }
    if (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ControlModifier) && memo) {
        if (!memo->isReadOnly())
            memo->insertPlainText(QStringLiteral("\t"));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmEdit::cxButton2Click()
{
    reject();
}

void TfrmEdit::reject()
{
    // Escape and the title bar's close button cancel too.
    try {
        // Drops what the links and a taken suggestion put into the open edit.
        if (m_dm.WordsList.IsOpen())
            m_dm.WordsList.Cancel();
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
    // Stands after the catch, so the dialog closes even when the cancel failed.
    QDialog::reject();
}

} // namespace lexifold
