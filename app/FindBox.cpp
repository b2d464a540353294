/*
 * Builds a one-row dialog whose button emits Find with the text as it stands at the click, even
 * when it is empty.
 */
#include "FindBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lexifold {

TFindBox::TFindBox(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Find"));
    setModal(false);
    auto *layout = new QHBoxLayout(this);
    auto *label = new QLabel(tr("Find what:"), this);
    FindText = new QLineEdit(this);
    FindText->setMinimumWidth(200);
    label->setBuddy(FindText);
    FindNext = new QPushButton(tr("Find Next"), this);
    // As the default button it is also pressed by Enter in the text field.
    FindNext->setDefault(true);
    layout->addWidget(label);
    layout->addWidget(FindText, 1);
    layout->addWidget(FindNext);
    connect(FindNext, &QPushButton::clicked, this, [this] { emit Find(FindText->text()); });
}

} // namespace lexifold
