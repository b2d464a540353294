/*
 * Holds those members of the plain view that do more than store or return a value: they limit the
 * selection or turn to the data module, if there is one.
 */
#include "PlainView.h"

#include "data/datamodule.h"

namespace lexifold {

void TPlainView::SetSourceText(const QString &text)
{
    Source = text;
    SourceSelStart = 0;
    SourceSelLength = 0;
}

void TPlainView::SelectSource(int start, int length)
{
    // Like a text view, the selection is limited to the text.
    SourceSelStart = qBound(0, start, int(Source.size()));
    // Uses the start already limited: in a text of 10, start 8 and length 5 become 8 and 2.
    SourceSelLength = qBound(0, length, int(Source.size()) - SourceSelStart);
}

void TPlainView::SetMaskText(const QString &text)
{
    if (text == Mask)
        return;
    // Stored before the call, so that MaskText() already gives the new text while StoreFileMask
    // runs.
    Mask = text;
    if (m_dm)
        m_dm->StoreFileMask();
}

QString TPlainView::ExpressionText() const
{
    // A set but empty Expression still wins over the stored one.
    if (Expression)
        return *Expression;
    if (m_dm && m_dm->RegExpr.IsOpen())
        return m_dm->RegExpr.FieldAsString(QStringLiteral("RegExpr"));
    return QString();
}

} // namespace lexifold
