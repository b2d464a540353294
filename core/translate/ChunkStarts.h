#pragma once

#include <vector>

namespace lexifold {

/// Where each of a row of pieces starts, for pieces whose sizes change one at a time: a
/// Fenwick tree over the sizes, so that a size change and a start both cost a logarithm of the
/// pieces instead of a walk over every later one. Sizes are never negative.
class TChunkStarts {
public:
    /// Takes new sizes (after pieces came or went): linear in their number.
    void Reset(const std::vector<int> &sizes)
    {
        m_tree.assign(sizes.size() + 1, 0);
        for (size_t i = 1; i < m_tree.size(); ++i) {
            m_tree[i] += sizes[i - 1];
            const size_t parent = i + (i & (~i + 1));
            if (parent < m_tree.size())
                m_tree[parent] += m_tree[i];
        }
    }

    /// The size of the piece at index grew by delta (shrank where it is negative).
    void Add(int index, int delta)
    {
        for (size_t i = size_t(index) + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
    }

    /// Where the piece at index starts: the sum of the sizes before it.
    int Start(int index) const
    {
        int sum = 0;
        for (size_t i = size_t(index); i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

    /// The last piece that starts at or before pos (0 when there is none).
    int PieceAt(int pos) const
    {
        const size_t count = m_tree.size() - 1;
        size_t step = 1;
        while (step * 2 <= count)
            step *= 2;
        // The most pieces whose sizes together stay at or below pos: the next one starts there.
        size_t index = 0;
        for (; step > 0; step /= 2) {
            if (index + step <= count && m_tree[index + step] <= pos) {
                index += step;
                pos -= m_tree[index];
            }
        }
        return count == 0 ? 0 : int(index < count ? index : count - 1);
    }

private:
    std::vector<int> m_tree; // 1-based
};

} // namespace lexifold
