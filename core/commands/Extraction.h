#pragma once

#include "workbench/PhrasePairList.h"

#include <QString>

namespace lexifold {

class TWindowState;

/// Appends group 1 and group 2 of every match of the window's engine in the text; reports
/// in the message line and raises nothing (an engine error is shown as "Error: \"...\"").
/// False when an engine error ended the search before the end of the text; its message then
/// goes to *error when given.
bool CollectPhrasePairs(TWindowState &state, const QString &text, TPhrasePairList &pairs, QString *error = nullptr);

/// Reads the file as the source view shows it, assigns the expression editor's text and
/// collects its pairs; "Cannot open file <path>" (an EUnreadableFile) when it cannot be read.
/// False as above.
bool CollectPhrasePairsFromFile(TWindowState &state, const QString &path, TPhrasePairList &pairs,
                                QString *error = nullptr);

/// "Extract Phrases": one phrase row per match in every file of the current project, in one
/// transaction; pairs a file already held before the command are not stored again. A token
/// whose text changed gets a new row that needs review, with the old translation and text;
/// the old row, and every row whose token no longer occurs, becomes obsolete. Returns the
/// number of rows added. What is no regular file is skipped and named in the message line; a
/// file that cannot be read or searched is named in an Error raised once the other files are
/// done and stored.
int ExtractPhrases(TWindowState &state);

/// The message-line text after "Extract Phrases" added `added` rows: the phrases the current
/// project stores, over how many files, and how many of them are new.
QString ExtractionMessage(TWindowState &state, int added);

} // namespace lexifold
