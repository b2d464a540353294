#include "scan/FileMask.h"

#include "scan/EMaskError.h"

namespace lexifold {

namespace {

// Only ASCII letters fold; every other character compares exactly.
char16_t UpperAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

} // namespace

TFileMask::TFileMask(const QString &mask)
{
    const qsizetype length = mask.size();
    int itemsAfterStar = 0;
    bool starPending = false;
    // Each item that follows a "*" is a backtracking point; the count is capped.
    auto countItem = [&](qsizetype itemStart) {
        if (!starPending)
            return;
        starPending = false;
        if (++itemsAfterStar > MaxItemsAfterStar)
            throw EMaskError(mask, int(itemStart + 1));
    };

    for (qsizetype pos = 0; pos < length; ++pos) {
        const char16_t c = mask.at(pos).unicode();
        if (c == u'*') {
            if (!starPending)
                m_items.push_back(Item(Kind::Star));
            starPending = true;
            continue;
        }
        countItem(pos);
        if (c == u'?') {
            m_items.push_back(Item(Kind::AnyChar));
        } else if (c == u'[') {
            m_items.push_back(ParseSet(mask, pos));
        } else {
            Item item(Kind::Literal);
            item.literal = UpperAscii(c);
            m_items.push_back(std::move(item));
        }
    }
    countItem(length); // the end of the name is an item too
    for (const Item &item : m_items) {
        if (item.kind == Kind::Star) {
            m_hasStar = true;
            m_tailItems = 0;
        } else {
            ++m_tailItems;
        }
    }
}

TFileMask::Item TFileMask::ParseSet(const QString &mask, qsizetype &pos)
{
    const qsizetype length = mask.size();
    Item item(Kind::Set);
    ++pos; // past "["
    if (pos < length && mask.at(pos) == u'!') {
        item.negated = true;
        ++pos;
    }
    bool haveCharacter = false;
    while (pos < length && mask.at(pos) != u']') {
        const char16_t c = UpperAscii(mask.at(pos).unicode());
        if (c == u'-' && !haveCharacter)
            throw EMaskError(mask, int(pos + 1));
        haveCharacter = true;
        // "x-y" is a range; a "-" that has no character after it stands for itself.
        const bool range = pos + 2 < length && mask.at(pos + 1) == u'-' && mask.at(pos + 2) != u']';
        if (range) {
            const char16_t end = UpperAscii(mask.at(pos + 2).unicode());
            if (end >= c)
                item.ranges.emplace_back(c, end);
            pos += 3;
        } else {
            item.ranges.emplace_back(c, c);
            ++pos;
        }
    }
    if (pos >= length)
        throw EMaskError(mask, int(length + 1));
    if (item.ranges.empty())
        throw EMaskError(mask, int(pos + 1));
    return item;
}

bool TFileMask::ItemMatches(const Item &item, char16_t upper)
{
    switch (item.kind) {
    case Kind::Literal:
        return item.literal == upper;
    case Kind::AnyChar:
        return true;
    case Kind::Set:
        for (const auto &[first, second] : item.ranges) {
            if (upper >= first && upper <= second)
                return !item.negated;
        }
        return item.negated;
    case Kind::Star:
        break;
    }
    return false;
}

bool TFileMask::Matches(QStringView name) const
{
    // Every item but "*" takes exactly one character, so returning to the last
    // "*" and letting it take one more character covers every possible split.
    const qsizetype itemCount = qsizetype(m_items.size());
    const qsizetype nameLength = name.size();
    // The items after the last "*" take the name's last characters, one each: most names that
    // fail (another extension) fail there, without the search below.
    if (m_hasStar ? nameLength < m_tailItems : nameLength != itemCount)
        return false;
    for (qsizetype i = 1; i <= m_tailItems; ++i) {
        if (!ItemMatches(m_items[size_t(itemCount - i)], UpperAscii(name.at(nameLength - i).unicode())))
            return false;
    }
    // One leading "*" before the end ("*.php") takes whatever comes before it.
    if (m_hasStar && itemCount == m_tailItems + 1 && m_items.front().kind == Kind::Star)
        return true;
    qsizetype item = 0;
    qsizetype at = 0;
    qsizetype starItem = -1;
    qsizetype starAt = 0;
    while (at < nameLength) {
        if (item < itemCount && m_items[size_t(item)].kind == Kind::Star) {
            starItem = item++;
            starAt = at;
        } else if (item < itemCount && ItemMatches(m_items[size_t(item)], UpperAscii(name.at(at).unicode()))) {
            ++item;
            ++at;
        } else if (starItem >= 0) {
            item = starItem + 1;
            at = ++starAt;
        } else {
            return false;
        }
    }
    while (item < itemCount && m_items[size_t(item)].kind == Kind::Star)
        ++item;
    return item == itemCount;
}

} // namespace lexifold
