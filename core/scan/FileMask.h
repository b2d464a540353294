#pragma once

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace lexifold {

/// A compiled wildcard mask for one file name: "*", "?", sets "[a-c]" and "[!x]",
/// ASCII letters without regard to case; ";" is an ordinary character.
class TFileMask {
public:
    /// Compiles mask; throws EMaskError when the mask breaks a rule.
    explicit TFileMask(const QString &mask);

    /// True when the whole name matches the whole mask.
    bool Matches(QStringView name) const;

    /// The most items a mask may put after a "*" (the end of the name counts as one).
    static constexpr int MaxItemsAfterStar = 30;

private:
    enum class Kind { Star, Literal, AnyChar, Set };
    struct Item {
        explicit Item(Kind itemKind) : kind(itemKind) {}
        Kind kind;
        bool negated = false;
        char16_t literal = 0;                              // upper-case form
        std::vector<std::pair<char16_t, char16_t>> ranges; // inclusive, upper-case bounds
    };

    static bool ItemMatches(const Item &item, char16_t upper);
    static Item ParseSet(const QString &mask, qsizetype &pos);

    std::vector<Item> m_items; // adjacent stars already folded into one
    bool m_hasStar = false;
    qsizetype m_tailItems = 0; // the items after the last "*", or all of them without one
};

} // namespace lexifold
