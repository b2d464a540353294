/*
 * Asks the fit callback about the editor's text once at construction and again on each change, and
 * turns the answer into the sign, text colour and tooltip.
 */
#include "CellFitMark.h"

#include "Error.h"

#include <QAction>
#include <QLineEdit>
#include <QStyle>

namespace lexifold {

TCellFitMark::TCellFitMark(QLineEdit *editor, TFits fits)
    : QObject(editor), m_editor(editor),
      m_sign(
          editor->addAction(editor->style()->standardIcon(QStyle::SP_MessageBoxWarning), QLineEdit::TrailingPosition)),
      m_fits(std::move(fits)), m_palette(editor->palette())
{
    m_sign->setText(tr("Does not fit the file"));
    m_sign->setToolTip(tr("The file's expression would not read this translation back: it would break the file."));
    connect(editor, &QLineEdit::textChanged, this, &TCellFitMark::Show);
    Show();
}

void TCellFitMark::Show()
{
    bool fits = true;
    try {
        // An answer that cannot be told counts as fitting, and so does an Error, because the
        // assignment is then not reached.
        fits = m_fits(m_editor->text()).value_or(true);
    } catch (const Error &) {
        // A file or rule that cannot be read: the check command tells why; no mark here.
    }
    m_sign->setVisible(!fits);
    // Starting from the saved palette takes the red away again once the text fits.
    QPalette palette = m_palette;
    if (!fits)
        palette.setColor(QPalette::Text, QColor(0xb0, 0x00, 0x00));
    m_editor->setPalette(palette);
    m_editor->setToolTip(fits ? QString() : m_sign->text());
}

} // namespace lexifold
