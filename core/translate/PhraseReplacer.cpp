#include "translate/PhraseReplacer.h"

#include "Error.h"
#include "regex/RegExpr.h"
#include "translate/LineBreaks.h"
#include "translate/PinnedContext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>

namespace lexifold {

namespace {

constexpr int kRun = 3;       // characters per filtered run
constexpr int kSpill = 256;   // a chunk's filter also covers this much of what follows it
constexpr int kTarget = 2048; // chunk size after a split
constexpr int kMaxChunk = 4096;
constexpr int kMinChunk = kSpill;         // so a chunk's spill always lies in the next chunk
constexpr int kMostBucketBits = 15;       // the index has up to 2^15 rows of chunk bits,
constexpr int kFewestBucketBits = 10;     // fewer for a text of many chunks,
constexpr size_t kIndexBytes = 16u << 20; // so that it takes at most this much
constexpr int kTextBytesPerIndexByte = 8; // or an eighth of the text, whichever is more

quint64 RunKey(const QChar *p)
{
    return quint64(p[0].unicode()) | quint64(p[1].unicode()) << 16 | quint64(p[2].unicode()) << 32;
}

int Bucket(quint64 key, int bits)
{
    return int((key * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

// As many rows as the index may have for a text of this length: with every chunk a column,
// rows times columns must stay within its share of memory.
int BucketBitsFor(int length)
{
    size_t words = 1;
    while (words * 64 < size_t(length / kTarget + 1))
        words *= 2;
    const size_t most = qMax(kIndexBytes, size_t(length) * 2 / kTextBytesPerIndexByte);
    int bits = kMostBucketBits;
    while (bits > kFewestBucketBits && (size_t(1) << bits) * words * sizeof(quint64) > most)
        --bits;
    return bits;
}

bool HasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

// The engine searches the run's slot form with the phrase's literals where the engine finds
// it matches as the phrase's own pattern does, and that pattern otherwise (which also reports
// its own errors).
void SetUpEngine(TRegExpr &engine, const QString &pattern, const TSlotPattern *form, const QStringList &literals)
{
    if (form && !form->Slots.isEmpty() && literals.size() == form->Slots.size()
        && std::none_of(literals.cbegin(), literals.cend(), HasLoneSurrogate)) {
        engine.SetExpression(form->Pattern, form->Slots);
        try {
            if (engine.SlotsExact()) {
                engine.SetSlotLiterals(literals);
                return;
            }
        } catch (const Error &) {
        }
    }
    engine.SetExpression(pattern);
}

} // namespace

// A chunk is a piece of the text it was made from until it is edited; only then does it hold
// a copy of its own, so a large text with few replacements is not held twice.
struct TPhraseReplacer::TChunk {
    QString Own;
    int BaseFrom = -1; // where it lies in the original text while unedited
    int BaseSize = 0;
    int Slot = -1; // its column in the run index

    int Size() const { return BaseFrom >= 0 ? BaseSize : int(Own.size()); }
    QStringView View(const QString &base) const
    {
        return BaseFrom >= 0 ? QStringView(base).sliced(BaseFrom, BaseSize) : QStringView(Own);
    }
    QString &Owned(const QString &base)
    {
        if (BaseFrom >= 0) {
            Own = View(base).toString();
            BaseFrom = -1;
        }
        return Own;
    }
};

// For every bucket of three-character runs, one bit per chunk slot: the chunk holds a run of
// that bucket. A literal's candidate chunks are the AND of its runs' rows, without visiting
// every chunk. A bit may outlive its run (only a false candidate), never be missing; so a
// chunk that is split or merged only gains bits, and a slot given up is never handed out
// again (clearing a column would visit every row).
struct TPhraseReplacer::TRunIndex {
    explicit TRunIndex(int bucketBits) : BucketBits(bucketBits), Bits(size_t(1) << bucketBits) {}

    int BucketBits;
    int Words = 1; // 64-bit words per row
    int Slots = 0; // slots handed out so far
    std::vector<quint64> Bits;
    std::vector<int> Weight = std::vector<int>(size_t(1) << BucketBits); // slots marked in each row, for the order
    std::vector<quint64> Live = std::vector<quint64>(1);                 // the slots a chunk owns

    quint64 *Row(int bucket) { return Bits.data() + size_t(bucket) * Words; }
    const quint64 *Row(int bucket) const { return Bits.data() + size_t(bucket) * Words; }

    int NewSlot()
    {
        if (Slots == Words * 64)
            Widen();
        Live[size_t(Slots) >> 6] |= 1ull << (Slots & 63);
        return Slots++;
    }
    void Widen()
    {
        std::vector<quint64> wider(Bits.size() * 2);
        for (size_t b = 0; b < size_t(1) << BucketBits; ++b)
            std::copy_n(Bits.begin() + b * Words, Words, wider.begin() + b * Words * 2);
        Bits.swap(wider);
        Words *= 2;
        Live.resize(size_t(Words));
    }
    void Mark(int slot, quint64 key)
    {
        const int bucket = Bucket(key, BucketBits);
        quint64 &word = Row(bucket)[slot >> 6];
        const quint64 bit = 1ull << (slot & 63);
        if (!(word & bit)) {
            word |= bit;
            ++Weight[size_t(bucket)];
        }
    }
    void GiveUp(int slot) { Live[size_t(slot) >> 6] &= ~(1ull << (slot & 63)); }
    // The live slots that may hold every one of the keys. The rarest row goes first and only
    // its words that are left are read of the others; once one slot is left, the search of its
    // text costs less than reading more rows.
    std::vector<int> Holding(const std::vector<quint64> &keys) const
    {
        std::vector<int> buckets;
        buckets.reserve(keys.size());
        for (const quint64 key : keys)
            buckets.push_back(Bucket(key, BucketBits));
        std::sort(buckets.begin(), buckets.end(), [this](int a, int b) {
            return Weight[size_t(a)] != Weight[size_t(b)] ? Weight[size_t(a)] < Weight[size_t(b)] : a < b;
        });
        buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
        std::vector<std::pair<int, quint64>> left; // word index, its bits still possible
        const quint64 *rarest = Row(buckets.front());
        for (int w = 0; w < Words; ++w) {
            if (const quint64 bits = Live[size_t(w)] & rarest[w])
                left.emplace_back(w, bits);
        }
        for (size_t k = 1; k < buckets.size() && !left.empty(); ++k) {
            if (left.size() == 1 && std::has_single_bit(left.front().second))
                break;
            const quint64 *row = Row(buckets[k]);
            size_t kept = 0;
            for (const auto &[w, bits] : left) {
                if (const quint64 still = bits & row[w])
                    left[kept++] = {w, still};
            }
            left.resize(kept);
        }
        std::vector<int> holding;
        for (const auto &[w, bits] : left) {
            for (quint64 b = bits; b; b &= b - 1)
                holding.push_back(w * 64 + std::countr_zero(b));
        }
        return holding;
    }
};

TPhraseReplacer::TPhraseReplacer(QString text)
{
    Build(std::move(text));
}

TPhraseReplacer::~TPhraseReplacer() = default;

void TPhraseReplacer::SetText(QString text)
{
    Build(std::move(text));
}

void TPhraseReplacer::Build(QString text)
{
    m_chunks.clear();
    m_changed = false;
    m_base = std::move(text);
    m_length = int(m_base.size());
    m_index = std::make_unique<TRunIndex>(BucketBitsFor(m_length));
    m_hasNul = m_base.contains(QChar(0));
    for (int from = 0; from < m_length || m_chunks.empty(); from += kTarget) {
        // A short tail joins the chunk before it.
        const int size = m_length - from < kTarget + kMinChunk ? m_length - from : kTarget;
        m_chunks.push_back(TChunk{QString(), from, size, m_index->NewSlot()});
        if (size != kTarget)
            break;
    }
    Renumber();
    for (int c = 0, start = 0; c < int(m_chunks.size()); start += m_chunks[c++].Size())
        AddRuns(c, start, start + m_chunks[c].Size() + kSpill);
}

QString TPhraseReplacer::Text() const
{
    return Slice(0, m_length);
}

QString TPhraseReplacer::TakeText()
{
    // The index goes first: the whole text is put together only once it is gone.
    m_index.reset();
    m_chunkOfSlot = {};
    QString text;
    if (m_base.isDetached() && !m_base.isEmpty())
        text = FinishInBase();
    else
        text = Slice(0, m_length);
    m_chunks.clear();
    m_starts = {};
    m_base.clear();
    m_length = 0;
    return text;
}

QString TPhraseReplacer::FinishInBase()
{
    // Every unedited chunk still lies in the base, in order. A chunk moving left can only land
    // on the text of chunks before it that move left too, one moving right only on chunks after
    // it that move right too: moving the first kind front to back, then the second back to
    // front, never overwrites text still to be moved. The edited chunks' own copies go in last.
    std::vector<int> starts(m_chunks.size());
    for (size_t c = 1; c < m_chunks.size(); ++c)
        starts[c] = starts[c - 1] + m_chunks[c - 1].Size();
    if (m_length > m_base.size())
        m_base.resize(m_length);
    QChar *data = m_base.data();
    const auto move = [&](size_t c) {
        std::memmove(data + starts[c], data + m_chunks[c].BaseFrom, size_t(m_chunks[c].BaseSize) * sizeof(QChar));
    };
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        if (m_chunks[c].BaseFrom >= 0 && starts[c] < m_chunks[c].BaseFrom)
            move(c);
    }
    for (size_t c = m_chunks.size(); c-- > 0;) {
        if (m_chunks[c].BaseFrom >= 0 && starts[c] > m_chunks[c].BaseFrom)
            move(c);
    }
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        TChunk &chunk = m_chunks[c];
        if (chunk.BaseFrom < 0) {
            std::copy_n(chunk.Own.constData(), chunk.Own.size(), data + starts[c]);
            chunk.Own = QString(); // each copy goes as soon as it is placed
        }
    }
    m_base.truncate(m_length);
    m_base.squeeze();
    return std::exchange(m_base, QString());
}

void TPhraseReplacer::Renumber()
{
    std::vector<int> sizes(m_chunks.size());
    m_chunkOfSlot.resize(m_index->Slots);
    for (int c = 0; c < int(m_chunks.size()); ++c) {
        sizes[c] = m_chunks[c].Size();
        m_chunkOfSlot[m_chunks[c].Slot] = c;
    }
    m_starts.Reset(sizes);
}

int TPhraseReplacer::Start(int chunk) const
{
    return m_starts.Start(chunk);
}

int TPhraseReplacer::ChunkAt(int pos) const
{
    return m_starts.PieceAt(pos);
}

QString TPhraseReplacer::Slice(int from, int to) const
{
    from = qBound(0, from, m_length);
    to = qBound(from, to, m_length);
    QString out;
    out.reserve(to - from);
    const int first = ChunkAt(from);
    for (int c = first, start = Start(first); c < int(m_chunks.size()) && start < to; start += m_chunks[c++].Size()) {
        const int begin = qMax(from, start) - start;
        const int end = qMin(to, start + m_chunks[c].Size()) - start;
        out += m_chunks[c].View(m_base).sliced(begin, end - begin);
    }
    return out;
}

void TPhraseReplacer::AddRuns(int chunk, int from, int to)
{
    from = qMax(from, 0);
    const QString text = Slice(from, to + kRun - 1);
    for (int i = 0; i + kRun <= int(text.size()); ++i)
        m_index->Mark(m_chunks[chunk].Slot, RunKey(text.constData() + i));
}

void TPhraseReplacer::MergeWithNext(int chunk)
{
    TChunk &a = m_chunks[chunk];
    const TChunk &b = m_chunks[chunk + 1];
    const int bStart = Start(chunk + 1);
    const int bEnd = bStart + b.Size();
    a.Owned(m_base) += b.View(m_base);
    m_index->GiveUp(b.Slot);
    m_chunks.erase(m_chunks.begin() + chunk + 1);
    Renumber();
    // The first chunk's column also takes what the second one's covered: its text and spill.
    AddRuns(chunk, bStart, bEnd + kSpill);
}

void TPhraseReplacer::Rebalance(int chunk)
{
    const int size = m_chunks[chunk].Size();
    if (size > kMaxChunk) {
        const QString text = m_chunks[chunk].Owned(m_base);
        m_chunks[chunk].Own = text.left(kTarget);
        m_chunks.insert(m_chunks.begin() + chunk + 1, TChunk{text.mid(kTarget), -1, 0, m_index->NewSlot()});
        Renumber();
        // The first part keeps its column, which covered all of the text before; the second
        // gets its own.
        const int second = Start(chunk + 1);
        AddRuns(chunk + 1, second, second + m_chunks[chunk + 1].Size() + kSpill);
        Rebalance(chunk + 1);
    } else if (size < kMinChunk && m_chunks.size() > 1) {
        MergeWithNext(chunk + 1 < int(m_chunks.size()) ? chunk : chunk - 1);
    }
}

void TPhraseReplacer::Edit(int pos, int length, const QString &replacement)
{
    // The same text again changes nothing, and the chunk stays a piece of the original.
    if (Slice(pos, pos + length) == replacement)
        return;
    m_changed = true;
    int c = ChunkAt(pos);
    // A span that runs into later chunks is first brought into one.
    while (c + 1 < int(m_chunks.size()) && pos + length > Start(c + 1))
        MergeWithNext(c);
    const int start = Start(c);
    m_chunks[c].Owned(m_base).replace(pos - start, length, replacement);
    const int delta = int(replacement.size()) - length;
    m_length += delta;
    m_starts.Add(c, delta);
    // New runs start from just before the edit to its end; the chunk's spill still holds the
    // same text. The chunk before sees its spill shift, so it takes the runs to its reach's end.
    const int firstRun = pos - kRun + 1;
    AddRuns(c, qMax(firstRun, start), pos + int(replacement.size()));
    for (int k = c - 1, end = start; k >= 0 && end + kSpill > firstRun; --k) {
        const int kStart = end - m_chunks[k].Size();
        AddRuns(k, qMax(firstRun, kStart), end + kSpill);
        end = kStart;
    }
    Rebalance(c);
}

std::vector<int> TPhraseReplacer::Occurrences(const QString &literal) const
{
    std::vector<quint64> keys;
    const int runs = qMin(int(literal.size()), kSpill) - kRun + 1;
    // Every run must be there; the rarest ones rule most chunks out.
    for (int k = 0; k < runs; ++k)
        keys.push_back(RunKey(literal.constData() + k));
    std::vector<int> chunks;
    if (keys.empty()) {
        chunks.resize(m_chunks.size());
        std::iota(chunks.begin(), chunks.end(), 0);
    } else {
        for (const int slot : m_index->Holding(keys))
            chunks.push_back(m_chunkOfSlot[slot]);
        std::sort(chunks.begin(), chunks.end());
    }
    std::vector<int> found;
    const int length = int(literal.size());
    for (const int c : chunks) {
        const QStringView own = m_chunks[c].View(m_base);
        const int start = Start(c);
        for (qsizetype at = own.indexOf(literal); at >= 0; at = own.indexOf(literal, at + 1))
            found.push_back(start + int(at));
        // Those that start in the chunk and run on into the next.
        for (qsizetype at = qMax(qsizetype(0), own.size() - length + 1); at < own.size(); ++at) {
            if (own[at] == literal[0] && RunsOn(c, int(at), literal))
                found.push_back(start + int(at));
        }
    }
    return found;
}

bool TPhraseReplacer::RunsOn(int chunk, int at, QStringView literal) const
{
    for (QStringView own = m_chunks[chunk].View(m_base).sliced(at);;) {
        const qsizetype n = qMin(own.size(), literal.size());
        if (own.first(n) != literal.first(n))
            return false;
        literal = literal.sliced(n);
        if (literal.isEmpty())
            return true;
        if (++chunk == int(m_chunks.size()))
            return false;
        own = m_chunks[chunk].View(m_base);
    }
}

int TPhraseReplacer::ContextStart(int occurrence, int floor, const TPinnedContext &context) const
{
    int lowest = floor;
    if (context.MaxLength >= 0)
        lowest = qMax(lowest, occurrence - context.MaxLength);
    if (context.CharLimits.isEmpty())
        return lowest;
    // One pass back from the literal: the context cannot reach past the first character that
    // exceeds the copies it can hold.
    std::array<int, 128> left;
    left.fill(-1);
    for (const TPinnedContext::TCharLimit &limit : context.CharLimits)
        left[limit.Char.unicode() & 127] = limit.Limit;
    int c = ChunkAt(qMax(occurrence - 1, 0));
    for (int start = Start(c);; start -= m_chunks[--c].Size()) {
        const QStringView text = m_chunks[c].View(m_base);
        for (int pos = qMin(occurrence, start + int(text.size())) - 1; pos >= start; --pos) {
            if (pos < lowest)
                return lowest;
            const char16_t ch = text[pos - start].unicode();
            if (ch < 128 && left[ch] >= 0 && left[ch]-- == 0)
                return pos + 1;
        }
        if (c == 0)
            break;
    }
    return lowest;
}

bool TPhraseReplacer::Accepts(const QString &pattern, int pinnedStart, const QString &literal,
                              const QString &translation)
{
    return !literal.isEmpty() && !translation.contains(QChar(0)) && AnalyzePinnedContext(pattern, pinnedStart).Bounded;
}

bool TPhraseReplacer::Replace(TRegExpr &engine, const QString &pattern, int pinnedStart, const QString &literal,
                              const QString &translation, const TSlotPattern *slotForm, const QStringList &slotLiterals)
{
    // The engine's input ends at its first NUL; only the sequential search keeps to that.
    if (!m_index || literal.isEmpty() || m_hasNul || translation.contains(QChar(0)))
        return false;
    // Read once for the run where every phrase's pattern has the same context.
    const TPinnedContext context = slotForm && slotForm->Context ? *slotForm->Context
                                                                 : AnalyzePinnedContext(pattern, pinnedStart);
    if (!context.Bounded)
        return false;
    SetUpEngine(engine, pattern, slotForm, slotLiterals);

    const std::vector<int> occurrences = Occurrences(literal);
    const TTextSlice slice = [this](int from, int to) { return Slice(from, to); };
    int resume = 0;     // where the sequential search would go on
    int tried = -1;     // every start up to here is known not to match
    int shift = 0;      // how far the replacements so far moved the later text
    int editedUpTo = 0; // in positions before the replacements: text up to here is gone
    for (size_t k = 0; k < occurrences.size();) {
        if (occurrences[k] < editedUpTo) {
            ++k;
            continue;
        }
        const int occurrence = occurrences[k] + shift;
        const int from = ContextStart(occurrence, qMax(resume, tried + 1), context);
        if (from > occurrence) {
            ++k;
            continue;
        }
        int extra = 256;
        for (;;) {
            const int windowStart = qMax(0, from - 1); // one character before, for \b
            const int windowEnd = qMin(m_length, occurrence + int(literal.size()) + extra);
            const TRegExpr::TRangeResult found = engine.ExecRange(Slice(windowStart, windowEnd), from - windowStart + 1,
                                                                  occurrence - windowStart + 1, windowEnd < m_length);
            if (found == TRegExpr::TRangeResult::NeedsMore) {
                extra *= 4;
                continue;
            }
            if (found == TRegExpr::TRangeResult::NotFound) {
                tried = occurrence;
                ++k;
                break;
            }
            // A match without group 2 has nowhere to put the translation: the phrase's search ends.
            if (engine.SubExprMatchCount() < 2 || engine.MatchPos(2) < 1)
                return true;
            const int start = windowStart + engine.MatchPos(2) - 1;
            const int length = engine.MatchLen(2);
            const QString placed = FitLineBreaks(translation, slice, m_length, start, start + length);
            Edit(start, length, placed);
            editedUpTo = start - shift + length;
            const int inserted = int(placed.size());
            shift += inserted - length;
            resume = NextResume(windowStart + engine.MatchPos(0) - 1, start, length, inserted,
                                Slice(start + inserted, start + inserted + 2));
            tried = resume - 1;
            break;
        }
    }
    return true;
}

} // namespace lexifold
