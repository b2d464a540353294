/*
 * Turns a text into a list of markup items and words the difference between two such lists. A
 * check calls Items for the source and for the translation with the same normalizer, then passes
 * both lists to Detail, which needs no object.
 */
#include "checks/MarkupDifference.h"

#include <algorithm>

namespace lexifold {

TMarkupDifference::TMarkupDifference(const QString &pattern, QString triggers)
    : m_pattern(pattern), m_triggers(std::move(triggers))
{
    m_pattern.optimize();
}

QStringList TMarkupDifference::Items(const QString &text, QString (*normalize)(const QRegularExpressionMatch &)) const
{
    QStringList items;
    // Each form the pattern can match must contain a trigger character; a form without one would
    // be missed here.
    if (std::none_of(text.cbegin(), text.cend(), [this](QChar c) { return m_triggers.contains(c); }))
        return items;
    for (auto it = m_pattern.globalMatch(text); it.hasNext();) {
        const QString item = normalize(it.next());
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

QString TMarkupDifference::Detail(QStringList source, QStringList translation)
{
    // set_difference needs sorted input and counts duplicates: "%s %s" against "%s" gives "missing
    // %s".
    source.sort();
    translation.sort();
    if (source == translation)
        return QString();
    QStringList missing, added;
    std::set_difference(source.cbegin(), source.cend(), translation.cbegin(), translation.cend(),
                        std::back_inserter(missing));
    std::set_difference(translation.cbegin(), translation.cend(), source.cbegin(), source.cend(),
                        std::back_inserter(added));
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("missing ") + missing.join(QStringLiteral(" "));
    if (!added.isEmpty())
        parts << QStringLiteral("added ") + added.join(QStringLiteral(" "));
    return parts.join(QStringLiteral("; "));
}

} // namespace lexifold
