#pragma once

#include <QHash>
#include <QString>

namespace lexifold {

/// A lookup by text with letter case ignored, as the datasets' Locate compares, where the
/// first value stored for a text wins. Built once per command so that each lookup is one
/// hash probe instead of a walk over every row.
template<typename Value>
class TCaseInsensitiveIndex {
public:
    /// Keeps the value only when no value is stored yet for the text in any letter case.
    void Insert(const QString &text, const Value &value)
    {
        const QString key = text.toCaseFolded();
        if (!m_values.contains(key))
            m_values.insert(key, value);
    }

    /// The first value stored for the text, letter case ignored; null when there is none.
    const Value *Find(const QString &text) const
    {
        const auto it = m_values.constFind(text.toCaseFolded());
        return it == m_values.cend() ? nullptr : &it.value();
    }

    void Reserve(qsizetype size) { m_values.reserve(size); }
    qsizetype Size() const { return m_values.size(); }

private:
    QHash<QString, Value> m_values;
};

} // namespace lexifold
