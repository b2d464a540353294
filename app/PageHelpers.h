#pragma once

#include <QLabel>
#include <QLayout>
#include <QList>
#include <QWidget>

namespace lexifold {

// Small helpers the pages share: the window's pages must fit its 770 by 533 start size.

inline void Compact(QLayout *layout)
{
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
}

/// Gives a control its name, by which tests and accessibility tools find it (a page keeps its
/// controls to itself).
template<class T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

/// A label whose mnemonic and clicks lead to its control.
inline QLabel *BuddyLabel(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

/// Makes Tab visit the widgets in the order given (the order of the layout, which the order of
/// creation need not be). A widget that takes no focus itself stands for its own children that
/// do, in their order of creation (not their children: a combo box's list is not a stop).
inline void ChainTabOrder(const QList<QWidget *> &widgets)
{
    QList<QWidget *> stops;
    for (QWidget *widget : widgets) {
        if (widget->focusPolicy() != Qt::NoFocus) {
            stops.append(widget);
            continue;
        }
        for (QWidget *child : widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->focusPolicy() != Qt::NoFocus && !child->focusProxy())
                stops.append(child);
    }
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

} // namespace lexifold
