/*
 * Keeps up to 1000 messages in a list and shows them, each with the time it came, in a window that
 * does not block the others.
 */
#include "MessageHistory.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace lexifold {

namespace {
const int kKept = 1000; // the oldest go first; a long session stays small
} // namespace

TMessageHistory::TMessageHistory(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Messages"));
    setModal(false);
    resize(600, 300);
    auto *layout = new QVBoxLayout(this);
    Text = new QPlainTextEdit(this);
    Text->setReadOnly(true);
    Text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // This limit counts text blocks, not messages: one with line breaks takes several, so the text
    // can lose old messages before the list does.
    Text->setMaximumBlockCount(kKept);
    auto *close = new QPushButton(tr("Close"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addWidget(Text, 1);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TMessageHistory::Append(const QString &text)
{
    // Only the message just before is compared: A, A, B, A is kept as A, B, A.
    if (text.isEmpty() || (!m_messages.isEmpty() && m_messages.constLast() == text))
        return;
    m_messages.append(text);
    if (m_messages.size() > kKept)
        m_messages.removeFirst();
    Text->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss  ")) + text);
}

} // namespace lexifold
