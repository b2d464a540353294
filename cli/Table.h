#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace lexifold {

/// Tabs, line breaks and backslashes inside a field written as \t, \n (\r) and \\, so that
/// every record stays on one line.
QString EscapeField(const QString &text);

/// Only tabs and line breaks escaped: one item per line, backslashes of expressions and
/// matched text shown as they are.
QString EscapeLine(const QString &text);

/// A listing: a header line naming the columns, then one tab-separated line per row; or a
/// JSON array of objects keyed by the column names.
class TTable {
public:
    explicit TTable(QStringList columns) : m_columns(std::move(columns)) {}
    void AddRow(const QStringList &values) { m_rows.append(values); }
    QString Text(bool json) const;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
};

} // namespace lexifold
