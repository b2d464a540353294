#pragma once

#include <QtGlobal>

#include <initializer_list>

namespace lexifold {

/// A set of members of a small enumeration; bit i holds the member whose value is i.
template<typename Enum>
class TEnumSet {
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(std::initializer_list<Enum> members)
    {
        for (Enum member : members)
            Include(member);
    }

    /// The set whose bits are given; bits with no member are kept as they are.
    static constexpr TEnumSet FromBits(quint32 bits)
    {
        TEnumSet set;
        set.m_bits = bits;
        return set;
    }

    constexpr bool Contains(Enum member) const { return (m_bits & Bit(member)) != 0; }
    constexpr void Include(Enum member) { m_bits |= Bit(member); }
    constexpr void Exclude(Enum member) { m_bits &= ~Bit(member); }
    constexpr quint32 Bits() const { return m_bits; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    friend constexpr bool operator==(TEnumSet, TEnumSet) = default;

private:
    static constexpr quint32 Bit(Enum member) { return quint32(1) << static_cast<int>(member); }

    quint32 m_bits = 0;
};

} // namespace lexifold
