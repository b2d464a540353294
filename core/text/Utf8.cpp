/*
 * Checks in one pass that bytes are well-formed UTF-8, skipping ASCII in blocks and decoding
 * longer sequences to test their value. Empty input is valid.
 */
#include "text/Utf8.h"

#include <cstring>

namespace lexifold {

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Script files are mostly ASCII: eight bytes at a time while none has its high bit set.
        while (end - p >= 8) {
            quint64 word;
            // Copying avoids a misaligned read; the mask treats all eight bytes alike, so byte
            // order does not matter.
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int trail;
        char32_t code;
        char32_t lowest;
        if (lead >= 0xC2 && lead <= 0xDF) {
            trail = 1, code = lead & 0x1F, lowest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            trail = 2, code = lead & 0x0F, lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trail = 3, code = lead & 0x07, lowest = 0x10000;
        } else {
            return false; // a stray continuation byte, C0/C1 or F5..FF
        }
        // Must come before the loop, which reads p[1] to p[trail].
        if (end - p <= trail)
            return false;
        for (int i = 1; i <= trail; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // The lead byte alone does not settle this: E0 80 80 decodes to 0, below 0x800, and ED A0
        // 80 to the surrogate D800.
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += trail + 1;
    }
    return true;
}

} // namespace lexifold
