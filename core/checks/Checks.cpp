/*
 * Builds the table of checks and finds one in it by its exact, case-sensitive name.
 */
#include "checks/Check.h"

namespace lexifold {

const std::vector<std::unique_ptr<TCheck>> &Checks()
{
    // Filled on the first call and kept until the program exits, so the pointers FindCheck returns
    // stay valid; callers must not delete them.
    static const std::vector<std::unique_ptr<TCheck>> checks = [] {
        std::vector<std::unique_ptr<TCheck>> table;
        table.push_back(MakeFitCheck());
        table.push_back(MakePlaceholderCheck());
        table.push_back(MakeTagCheck());
        table.push_back(MakeWhitespaceCheck());
        table.push_back(MakeEndPunctuationCheck());
        table.push_back(MakeUntranslatedCheck());
        table.push_back(MakeLengthCheck());
        return table;
    }();
    return checks;
}

const TCheck *FindCheck(const QString &name)
{
    for (const auto &check : Checks()) {
        if (check->Name() == name)
            return check.get();
    }
    return nullptr;
}

} // namespace lexifold
