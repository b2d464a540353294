/*
 * Searches the given columns of a grid while the user types, and on request for the next or
 * previous row. Typing, the two buttons and Enter all end in FindFrom, where the step sets the
 * first row tried: 0 is the current row, 1 the one after it, -1 the one before it, going
 * backwards. A hit is chosen in the grid; a miss leaves the grid alone and turns the text red.
 */
#include "GridFindBox.h"

#include "DBGrid.h"
#include "PageHelpers.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace lexifold {

TGridFindBox::TGridFindBox(TDBGrid *grid, QList<int> columns, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_columns(std::move(columns))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FindText = new QLineEdit(this);
    FindText->setClearButtonEnabled(true);
    FindText->setPlaceholderText(tr("token, original or translation"));
    FindText->setToolTip(tr("Finds a phrase in the grid (letter case ignored): Enter finds the next one, "
                            "Shift+Enter the previous one"));
    FindText->installEventFilter(this);
    PriorButton = new QToolButton(this);
    PriorButton->setText(QStringLiteral("\u25B2"));
    PriorButton->setToolTip(tr("Find previous"));
    PriorButton->setAutoRaise(true);
    NextButton = new QToolButton(this);
    NextButton->setText(QStringLiteral("\u25BC"));
    NextButton->setToolTip(tr("Find next"));
    NextButton->setAutoRaise(true);
    layout->addWidget(BuddyLabel(tr("Fin&d:"), FindText, this));
    layout->addWidget(FindText, 1);
    layout->addWidget(PriorButton);
    layout->addWidget(NextButton);

    connect(FindText, &QLineEdit::textEdited, this, [this] { FindFrom(0); });
    connect(NextButton, &QToolButton::clicked, this, [this] { FindNext(true); });
    connect(PriorButton, &QToolButton::clicked, this, [this] { FindNext(false); });
}

bool TGridFindBox::FindNext(bool forward)
{
    return FindFrom(forward ? 1 : -1);
}

bool TGridFindBox::FindFrom(int step)
{
    const QString text = FindText->text();
    if (text.isEmpty()) {
        // An empty text is no miss, so the red goes away.
        ShowFound(true);
        return false;
    }
    // Without a current row the search starts at the top (or, backwards, at the bottom).
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : (step > 0 ? -1 : 0);
    // With row 5 current, FindRow gets 5, 6 or 4 for steps 0, 1 and -1; without a current row it
    // gets 0, 0 or -1. Step 0 lets the row stay chosen while the longer text still matches it.
    const int row = m_grid->FindRow(text, m_columns, current + step, step >= 0);
    ShowFound(row >= 0);
    if (row < 0)
        return false;
    m_grid->ChooseRow(row);
    return true;
}

void TGridFindBox::ShowFound(bool found)
{
    QPalette p = FindText->palette();
    // The normal colour comes from this box's palette, since the palette of FindText may already
    // hold the red.
    p.setColor(QPalette::Text, found ? palette().color(QPalette::Text) : QColor(Qt::red));
    FindText->setPalette(p);
}

bool TGridFindBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FindText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FindNext(!(key->modifiers() & Qt::ShiftModifier));
            // Consumed here, so that Enter does not also press a default button of the window.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lexifold
