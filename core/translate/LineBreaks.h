#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace lexifold {

/// Reads the characters [from, to) of a text that may not be held in one piece.
using TTextSlice = std::function<QString(int from, int to)>;

/// The translation as it goes in place of the characters [start, end) of a text of the given
/// length: each of its line breaks (CR LF, CR or LF) written as the place's own, the first line
/// break of the replaced characters, else the first after them, else the last before them.
/// Unchanged when it holds no line break, when it equals the replaced characters, or when the
/// text has no line break at all.
QString FitLineBreaks(const QString &translation, const TTextSlice &slice, int length, int start, int end);

/// The text with each line break (CR LF, CR or LF) as one LF: texts equal in this form differ at
/// most in how their lines end.
QString WithLineFeeds(const QString &text);

} // namespace lexifold
