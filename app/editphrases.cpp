#include "editphrases.h"

#include "data/datamodule.h"
#include "Error.h"
#include "FieldLink.h"
#include "MessageBox.h"
#include "ScriptView.h"
#include "SuggestionPanel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lexifold {

namespace {

TScriptView *GroupedMemo(const QString &caption, QWidget *parent, QGroupBox *&group)
{
    group = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(group);
    auto *memo = new TScriptView(group);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth); // phrases read as prose here
    memo->setTabChangesFocus(true);
    // A tab or line break in a phrase is easy to miss and ends up in the translated file.
    QTextOption option = memo->document()->defaultTextOption();
    option.setFlags(option.flags() | QTextOption::ShowTabsAndSpaces | QTextOption::ShowLineAndParagraphSeparators);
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
    grid->setRowStretch(0, 1);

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
    cxButton1->setAutoDefault(false);
    cxButton2->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    grid->addLayout(buttons, 1, 1);
    Suggestions = new TSuggestionPanel(m_dm, false, this);
    grid->addWidget(Suggestions, 2, 0, 1, 2);

    new TFieldLink(m_dm.WordsList, QStringLiteral("SrcWord"), mSrcWord);
    new TFieldLink(m_dm.WordsList, QStringLiteral("DstWord"), cxDBMemo1);
    new TFieldLink(m_dm.WordsList, QStringLiteral("Token"), cxDBTextEdit1);

    for (QWidget *editor : {static_cast<QWidget *>(mSrcWord), static_cast<QWidget *>(cxDBMemo1),
                            static_cast<QWidget *>(cxDBTextEdit1)})
        editor->installEventFilter(this);
    cxButton1->setToolTip(tr("Ok (Enter or Ctrl+Enter)"));
    connect(cxButton1, &QPushButton::clicked, this, &TfrmEdit::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmEdit::cxButton2Click);
}

void TfrmEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_before.clear();
    if (m_dm.WordsList.IsOpen() && m_dm.WordsList.CurrentRow() >= 0)
        for (const QString &field : {QStringLiteral("SrcWord"), QStringLiteral("DstWord"), QStringLiteral("Token")})
            m_before.insert(field, m_dm.WordsList.FieldAsString(field));
    // The translation is what one comes here to type.
    QTimer::singleShot(0, cxDBMemo1, [this] { cxDBMemo1->setFocus(Qt::ActiveWindowFocusReason); });
}

void TfrmEdit::cxButton1Click()
{
    try {
        Dataset &words = m_dm.WordsList;
        if (!words.IsEditing())
            words.Edit();
        words.Post();
        const qint64 id = words.FieldAsInteger(QStringLiteral("id"));
        for (auto it = m_before.cbegin(); it != m_before.cend(); ++it)
            if (words.FieldAsString(it.key()) != it.value())
                emit FieldEdited(id, it.key(), it.value(), words.FieldAsString(it.key()));
        accept();
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
}

bool TfrmEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    auto *memo = qobject_cast<TScriptView *>(watched);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (key->modifiers() & Qt::ShiftModifier)) {
        if (memo && !memo->isReadOnly())
            memo->insertPlainText(QStringLiteral("\n")); // a paragraph, not the line separator Qt types
        return true;
    }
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
        if (m_dm.WordsList.IsOpen())
            m_dm.WordsList.Cancel();
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
    QDialog::reject();
}

} // namespace lexifold
