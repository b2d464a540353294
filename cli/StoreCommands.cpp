// copy-store: a store moved between a database file and a server.

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "commands/CopyStore.h"
#include "data/DatabaseLocation.h"
#include "data/datamodule.h"

#include <QFileInfo>

namespace lexifold {

// Works on two data modules of its own and never calls ctx.Open, so the store that the other
// commands use is not involved; ctx serves for the arguments and the output.
int CopyStoreCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(
        QStringLiteral("copy-store FROM TO"),
        TCliText::tr("Copies every project (its files, phrases and masks), the stored expressions and the translation "
                     "memory from one store to another, row for row with their ids, in one transaction: a database "
                     "file to a PostgreSQL server, a server to a file, or either to its own kind. TO must hold no "
                     "project and no memory unit; its stored expressions are replaced by those of FROM. Prints the "
                     "rows copied per table."),
        argv, {}, 2, 2,
        {TCliText::tr("The store to copy: a database file or a server's address (postgresql://USER@HOST/DATABASE)."),
         TCliText::tr("The store to copy into, made when it does not exist: a file or a server's address.")});
    const QString &source = args->positional[0];
    // Only FROM is checked, since TO may be a store still to be made. A server address names no
    // file and is left to Connect.
    if (!IsServerAddress(source) && !QFileInfo::exists(source))
        throw Error(TCliText::tr("%1: no such database file").arg(source));
    TDM from;
    from.Connect(source);
    TDM to;
    to.Connect(args->positional[1]);
    // CopyStore returns its whole list before the first line is printed, so a copy that throws
    // prints no row counts.
    for (const TCopiedTable &table : CopyStore(from, to))
        ctx.Print(QStringLiteral("%1\t%2\n").arg(table.table).arg(table.rows));
    return 0;
}

} // namespace lexifold
