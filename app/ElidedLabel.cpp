/*
 * Stores the full text apart from the shown one and cuts it afresh whenever the text or the
 * label's size changes.
 */
#include "ElidedLabel.h"

#include <QFontMetrics>

namespace lexifold {

TElidedLabel::TElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // The ignored policy, with the zero minimum width below, lets a layout make the label narrower
    // than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::SetFullText(const QString &text)
{
    m_fullText = text;
    setToolTip(text);
    setStatusTip(text);
    UpdateShown();
}

QString TElidedLabel::Elided(const QString &text, const QFontMetrics &metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    // A path's last part is what tells one file from another: keep it, cut before it.
    const qsizetype slash = std::max(text.lastIndexOf(u'/'), text.lastIndexOf(u'\\'));
    if (slash > 0) {
        // The name keeps its separator: "C:/data/file.txt" splits into "C:/data" and "/file.txt",
        // and the first part alone is shortened.
        const QString name = text.mid(slash);
        const int room = width - metrics.horizontalAdvance(name);
        if (room > metrics.horizontalAdvance(QStringLiteral("W\u2026")))
            return metrics.elidedText(text.left(slash), Qt::ElideRight, room) + name;
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

QSize TElidedLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void TElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    UpdateShown();
}

void TElidedLabel::UpdateShown()
{
    const int width = contentsRect().width();
    // Before the label has a width, the text's own width is used, so it is shown whole.
    setText(Elided(m_fullText, fontMetrics(), width > 0 ? width : fontMetrics().horizontalAdvance(m_fullText)));
}

} // namespace lexifold
