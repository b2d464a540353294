#pragma once

#include <QLabel>

namespace lexifold {

/// A one-line label for texts longer than its width: it shows the text cut in the middle,
/// keeping a file name at its end whole when there is room, and the whole text as its tooltip
/// and status tip. FullText() is what was set.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget *parent = nullptr);

    void SetFullText(const QString &text);
    const QString &FullText() const { return m_fullText; }

    /// The text cut to a width in pixels of the given font metrics.
    static QString Elided(const QString &text, const QFontMetrics &metrics, int width);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void UpdateShown();

    QString m_fullText;
};

} // namespace lexifold
