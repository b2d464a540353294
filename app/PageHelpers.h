#pragma once

#include <QLabel>
#include <QLayout>

namespace lexifold {

// Small helpers the pages share: the window's pages must fit its 770 by 533 start size.

inline void Compact(QLayout *layout)
{
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
}

/// A label whose mnemonic and clicks lead to its control.
inline QLabel *BuddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace lexifold
