#pragma once

#include "workbench/PhrasePairList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringEncoder>
#include <QStringView>

namespace lexifold {

/// The pairs of a file as the store takes their texts: token and phrase of each pair as UTF-8,
/// end to end in one buffer, so a file's pairs cost two allocations however many they are, and
/// the thread that stores them binds them as they stand.
class TEncodedPairs {
public:
    /// Appends a pair; a null text as the empty text, as the store gets it.
    void Append(QStringView token, QStringView phrase);
    qsizetype Size() const { return m_ends.size() / 2; }
    bool IsEmpty() const { return m_ends.isEmpty(); }
    QByteArrayView Token(qsizetype pair) const { return Text(2 * pair); }
    QByteArrayView Phrase(qsizetype pair) const { return Text(2 * pair + 1); }
    /// The buffer the texts are views of.
    const QByteArray &Bytes() const { return m_bytes; }
    /// The pairs as texts again.
    TPhrasePairList Decoded() const;

private:
    void AppendText(QStringView text);
    QByteArrayView Text(qsizetype index) const
    {
        const qsizetype start = index == 0 ? 0 : m_ends[index - 1];
        return QByteArrayView(m_bytes).sliced(start, m_ends[index] - start);
    }

    QByteArray m_bytes;
    QList<qsizetype> m_ends; // where each text ends in m_bytes: token, phrase, token, ...
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace lexifold
