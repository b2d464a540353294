#pragma once

#include <QList>
#include <QString>

namespace lexifold {

class TDM;

/// How many rows of one table a copy wrote.
struct TCopiedTable {
    QString table;
    qint64 rows = 0;
};

/// Copies every project, with its files, phrases and masks, the stored expressions and the
/// translation memory from one store to another, row for row (each row keeps its id), in one
/// transaction on the target: a SQLite file to a server, a server to a file, or either to
/// its own kind. The target must hold no project and no memory unit; its stored expressions
/// (a new store's library) are replaced by the source's. Raises an Error naming the store;
/// the target is then left as it was.
QList<TCopiedTable> CopyStore(TDM &from, TDM &to);

} // namespace lexifold
