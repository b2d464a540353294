#include "editphrases.h"

#include "Error.h"
#include "FieldLink.h"
#include "MessageBox.h"
#include "ScriptView.h"
#include "data/datamodule.h"

#include <QGridLayout>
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

    new TFieldLink(m_dm.WordsList, QStringLiteral("SrcWord"), mSrcWord);
    new TFieldLink(m_dm.WordsList, QStringLiteral("DstWord"), cxDBMemo1);
    new TFieldLink(m_dm.WordsList, QStringLiteral("Token"), cxDBTextEdit1);

    connect(cxButton1, &QPushButton::clicked, this, &TfrmEdit::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TfrmEdit::cxButton2Click);
}

void TfrmEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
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
        accept();
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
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
