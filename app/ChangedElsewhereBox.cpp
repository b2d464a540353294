/*
 * Shows two versions of a text side by side in a modal dialog and returns which one to keep.
 * Callers go through Choose, which builds the box, runs it and reads the choice its buttons
 * stored. A test answer, once set, replaces the dialog: Choose then logs the texts and returns at
 * once.
 */
#include "ChangedElsewhereBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lexifold {

namespace {
// While this holds a value no dialog opens; setting it to nothing brings the real box back.
std::optional<TChangeChoice> testAnswer;
QStringList shown;

QPlainTextEdit *ReadOnlyText(const QString &text, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(text, parent);
    edit->setReadOnly(true);
    return edit;
}
} // namespace

TChangedElsewhereBox::TChangedElsewhereBox(const EChangedElsewhere &change, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lexifold"));
    auto *layout = new QGridLayout(this);
    auto *heading = new QLabel(tr("Changed by someone else since you opened it"), this);
    heading->setWordWrap(true);
    layout->addWidget(heading, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Theirs"), this), 1, 0);
    layout->addWidget(new QLabel(tr("Yours"), this), 1, 1);
    auto *theirs = ReadOnlyText(change.Theirs, this);
    theirs->setObjectName(QStringLiteral("Theirs"));
    auto *yours = ReadOnlyText(change.Yours, this);
    yours->setObjectName(QStringLiteral("Yours"));
    layout->addWidget(theirs, 2, 0);
    layout->addWidget(yours, 2, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *keepTheirs = buttons->addButton(tr("Keep theirs"), QDialogButtonBox::AcceptRole);
    QPushButton *keepYours = buttons->addButton(tr("Keep yours"), QDialogButtonBox::AcceptRole);
    // Both buttons have the accept role, so the role cannot tell them apart. Each handler stores
    // its choice before accept() ends the exec() in Choose.
    connect(keepTheirs, &QPushButton::clicked, this, [this] {
        m_choice = TChangeChoice::KeepTheirs;
        accept();
    });
    connect(keepYours, &QPushButton::clicked, this, [this] {
        m_choice = TChangeChoice::KeepYours;
        accept();
    });
    layout->addWidget(buttons, 3, 0, 1, 2);
    resize(560, 260);
}

TChangeChoice TChangedElsewhereBox::Choose(QWidget *parent, const EChangedElsewhere &change)
{
    if (testAnswer) {
        shown << change.Theirs + u'|' + change.Yours;
        return *testAnswer;
    }
    TChangedElsewhereBox box(change, parent);
    // Escape or the window's close button rejects the dialog, which gives Refuse.
    return box.exec() == QDialog::Accepted ? box.m_choice : TChangeChoice::Refuse;
}

void TChangedElsewhereBox::SetTestAnswer(std::optional<TChangeChoice> answer)
{
    testAnswer = answer;
}

QStringList TChangedElsewhereBox::TakeShown()
{
    // Empties the list as it returns it, so a second call gives what was recorded since the first.
    return std::exchange(shown, {});
}

} // namespace lexifold
