/*
 * Converts text between UTF-8, UTF-16 and UTF-32 in buffers the caller supplies. Each public
 * converter walks its source one character at a time: a reader decodes the character into a UTF32
 * value, and a writer encodes that value into the target. On any stop, both pointers are left at
 * the start of the character that stopped the loop, so the call can be repeated with more input or
 * a larger target. The two templates share the decode loop for UTF-16 and UTF-8 sources, and the
 * two UTF-32 sources have loops of their own. The UTF-8 reader checks each sequence with
 * IsValidUtf8Char before it decodes it.
 */
#include "globaldefinelib/utfconvert.h"

namespace {

// Written in place of a code point that the chosen mode does not let through as it is.
constexpr UTF32 REPLACEMENT_CHAR = 0xFFFD;
// Highest code point; the UTF-32 converters never encode a value above it.
constexpr UTF32 MAX_LEGAL = 0x10FFFF;
// The high and low halves are adjacent, so D800..DFFF forms one range, and IsSurrogate tests it
// with two comparisons.
constexpr UTF32 SURROGATE_HIGH_START = 0xD800;
constexpr UTF32 SURROGATE_HIGH_END = 0xDBFF;
constexpr UTF32 SURROGATE_LOW_START = 0xDC00;
constexpr UTF32 SURROGATE_LOW_END = 0xDFFF;

// Trailing bytes after a lead byte: 0 for 0x00..0xBF, 1 for 0xC0..0xDF, 2 for 0xE0..0xEF,
// 3 for 0xF0..0xF7, 4 for 0xF8..0xFB, 5 for 0xFC..0xFF.
int TrailingBytes(UTF8 lead)
{
    // Continuation bytes 0x80..0xBF also give 0, so a stray one is taken as a one-byte character
    // and then refused by the lead check in IsValidUtf8Char.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Indexed by sequence length 1..6; entries 0 and 1 are zero because a one-byte character carries
// no mark.
constexpr UTF8 FIRST_BYTE_MARK[7] = {0x00, 0x00, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};

// What accumulating n + 1 bytes six bits at a time adds beyond the value: the lead mark
// shifted by 6n plus 0x80 shifted by 6k for each trailing byte, modulo 2^32.
constexpr UTF32 OffsetFor(int n)
{
    // Example n = 1: 0xC0 << 6 = 0x3000, plus 0x80 for the one trailing byte, gives 0x3080.
    UTF32 offset = UTF32(FIRST_BYTE_MARK[n + 1]) << (6 * n);
    for (int k = 0; k < n; ++k)
        offset += UTF32(0x80) << (6 * k);
    return offset;
}
// FromUtf8 sums the raw bytes and subtracts OFFSETS[extra], which strips every marker bit at once
// instead of masking each byte. Example C3 A9: (0xC3 << 6) + 0xA9 = 0x3169, minus 0x3080 gives
// U+00E9.
constexpr UTF32 OFFSETS[6] = {OffsetFor(0), OffsetFor(1), OffsetFor(2),
                              OffsetFor(3), OffsetFor(4), OffsetFor(5)};
static_assert(OFFSETS[1] == 0x3080 && OFFSETS[2] == 0xE2080);

bool IsSurrogate(UTF32 c)
{
    return c >= SURROGATE_HIGH_START && c <= SURROGATE_LOW_END;
}

int Utf8Length(UTF32 c)
{
    // The callers pass no value above U+10FFFF, so four bytes is the largest length returned.
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Writes c (at most U+10FFFF) in UTF-8 at *target; false when it does not fit.
bool PutUtf8(UTF32 c, UTF8 **target, UTF8 *targetEnd)
{
    const int length = Utf8Length(c);
    // Checked before any byte is written, so a full target never receives part of a sequence.
    if (targetEnd - *target < length)
        return false;
    UTF8 *out = *target + length;
    // Fills from the last byte backward, each time taking the low six bits with the 10 prefix.
    // Example U+00E9: the trailing byte is 0xA9, c becomes 3, and the lead is 3 | 0xC0 = 0xC3.
    for (int i = length - 1; i > 0; --i) {
        *--out = UTF8((c | 0x80) & 0xBF);
        c >>= 6;
    }
    *--out = UTF8(c | FIRST_BYTE_MARK[length]);
    *target += length;
    return true;
}

// Reads one character of UTF-16 into c; the result says why it could not.
UtfResult GetUtf16(const UTF16 *&source, const UTF16 *sourceEnd, UtfMode mode, UTF32 &c)
{
    // The caller guarantees source < sourceEnd; the unit is consumed here, and the caller rewinds
    // source when the result is not UTF_DONE.
    c = *source++;
    if (c >= SURROGATE_HIGH_START && c <= SURROGATE_HIGH_END) {
        // A high surrogate as the last unit reports a cut input in both modes, since its low half
        // may come in the next buffer.
        if (source >= sourceEnd)
            return UTF_INPUT_CUT;
        const UTF32 low = *source;
        // A unit after the high surrogate that is not a low one is left unconsumed; under
        // UTF_REPLACE the high surrogate itself is returned as c.
        if (low >= SURROGATE_LOW_START && low <= SURROGATE_LOW_END) {
            // Example D83D DE00: (0x3D << 10) + 0x200 + 0x10000 = 0x1F600.
            c = ((c - SURROGATE_HIGH_START) << 10) + (low - SURROGATE_LOW_START) + 0x10000;
            ++source;
        } else if (mode == UTF_REJECT) {
            return UTF_INPUT_INVALID;
        }
    } else if (mode == UTF_REJECT && c >= SURROGATE_LOW_START && c <= SURROGATE_LOW_END) {
        // A lone low surrogate is likewise passed through as its own value under UTF_REPLACE.
        return UTF_INPUT_INVALID;
    }
    return UTF_DONE;
}

template <typename Out, typename Put>
UtfResult FromUtf16(const UTF16 **sourceStart, const UTF16 *sourceEnd, Out **targetStart,
                    Out *targetEnd, UtfMode mode, Put put)
{
    UtfResult result = UTF_DONE;
    const UTF16 *source = *sourceStart;
    Out *target = *targetStart;
    while (source < sourceEnd) {
        // Kept so that a failed read or a full target rewinds to the first unit of the character.
        const UTF16 *start = source;
        UTF32 c = 0;
        result = GetUtf16(source, sourceEnd, mode, c);
        if (result != UTF_DONE) {
            source = start;
            break;
        }
        if (!put(c, &target, targetEnd)) {
            source = start;
            result = UTF_OUTPUT_FULL;
            break;
        }
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool PutUtf32(UTF32 c, UTF32 **target, UTF32 *targetEnd)
{
    if (*target >= targetEnd)
        return false;
    *(*target)++ = c;
    return true;
}

bool PutUtf16(UTF32 c, UTF16 **target, UTF16 *targetEnd)
{
    if (c < 0x10000) {
        if (*target >= targetEnd)
            return false;
        *(*target)++ = UTF16(c);
        return true;
    }
    // A supplementary character is written only if both units fit. Example 0x1F600: minus 0x10000
    // gives 0xF600, which splits into D83D and DE00.
    if (targetEnd - *target < 2)
        return false;
    c -= 0x10000;
    *(*target)++ = UTF16((c >> 10) + SURROGATE_HIGH_START);
    *(*target)++ = UTF16((c & 0x3FF) + SURROGATE_LOW_START);
    return true;
}

template <typename Out, typename Put>
UtfResult FromUtf8(const UTF8 **sourceStart, const UTF8 *sourceEnd, Out **targetStart,
                   Out *targetEnd, UtfMode mode, Put put)
{
    UtfResult result = UTF_DONE;
    const UTF8 *source = *sourceStart;
    Out *target = *targetStart;
    while (source < sourceEnd) {
        const int extra = TrailingBytes(*source);
        // The lead needs extra bytes after it inside the source. A truncated sequence is reported
        // as cut before its bytes are validated, and source stays at the lead.
        if (extra >= sourceEnd - source) {
            result = UTF_INPUT_CUT;
            break;
        }
        // This also refuses the 5- and 6-byte leads, because IsValidUtf8Char accepts lengths 1..4
        // only; invalid bytes stop the loop in both modes.
        if (!IsValidUtf8Char(source, extra + 1)) {
            result = UTF_INPUT_INVALID;
            break;
        }
        UTF32 c = 0;
        // Sums the bytes, shifting six bits between them; the marker bits left in the sum are
        // removed by the subtraction below.
        for (int i = 0; i <= extra; ++i) {
            c += source[i];
            if (i < extra)
                c <<= 6;
        }
        c -= OFFSETS[extra];
        if (IsSurrogate(c)) {
            if (mode == UTF_REJECT) {
                result = UTF_INPUT_INVALID;
                break;
            }
            c = REPLACEMENT_CHAR;
        }
        if (!put(c, &target, targetEnd)) {
            result = UTF_OUTPUT_FULL;
            break;
        }
        // Advanced only after a successful write, so on any stop source still points at the lead
        // byte.
        source += extra + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

} // namespace

UtfResult Utf16ToUtf32(const UTF16 **sourceStart, const UTF16 *sourceEnd, UTF32 **targetStart,
                       UTF32 *targetEnd, UtfMode mode)
{
    return FromUtf16(sourceStart, sourceEnd, targetStart, targetEnd, mode, PutUtf32);
}

UtfResult Utf16ToUtf8(const UTF16 **sourceStart, const UTF16 *sourceEnd, UTF8 **targetStart,
                      UTF8 *targetEnd, UtfMode mode)
{
    return FromUtf16(sourceStart, sourceEnd, targetStart, targetEnd, mode, PutUtf8);
}

UtfResult Utf32ToUtf16(const UTF32 **sourceStart, const UTF32 *sourceEnd, UTF16 **targetStart,
                       UTF16 *targetEnd, UtfMode mode)
{
    UtfResult result = UTF_DONE;
    const UTF32 *source = *sourceStart;
    UTF16 *target = *targetStart;
    while (source < sourceEnd) {
        UTF32 c = *source;
        if (IsSurrogate(c)) {
            if (mode == UTF_REJECT) {
                result = UTF_INPUT_INVALID;
                break;
            }
            c = REPLACEMENT_CHAR;
        } else if (c > MAX_LEGAL) {
            if (mode == UTF_REJECT) {
                // Skipped; the rest is still converted.
                result = UTF_INPUT_INVALID;
                // The result stays UTF_INPUT_INVALID even when the loop then reaches sourceEnd, so
                // the caller can see that values were dropped.
                ++source;
                continue;
            }
            c = REPLACEMENT_CHAR;
        }
        if (!PutUtf16(c, &target, targetEnd)) {
            result = UTF_OUTPUT_FULL;
            break;
        }
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

UtfResult Utf32ToUtf8(const UTF32 **sourceStart, const UTF32 *sourceEnd, UTF8 **targetStart,
                      UTF8 *targetEnd, UtfMode mode)
{
    UtfResult result = UTF_DONE;
    const UTF32 *source = *sourceStart;
    UTF8 *target = *targetStart;
    while (source < sourceEnd) {
        UTF32 c = *source;
        // Under UTF_REPLACE a surrogate value is encoded as it is, as a three-byte sequence.
        if (IsSurrogate(c) && mode == UTF_REJECT) {
            result = UTF_INPUT_INVALID;
            break;
        }
        // Out-of-range values become U+FFFD in both modes; the loop goes on, and the call reports
        // UTF_INPUT_INVALID unless a later full target overwrites the result.
        if (c > MAX_LEGAL) {
            c = REPLACEMENT_CHAR;
            result = UTF_INPUT_INVALID;
        }
        if (!PutUtf8(c, &target, targetEnd)) {
            result = UTF_OUTPUT_FULL;
            break;
        }
        ++source;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

UtfResult Utf8ToUtf16(const UTF8 **sourceStart, const UTF8 *sourceEnd, UTF16 **targetStart,
                      UTF16 *targetEnd, UtfMode mode)
{
    return FromUtf8(sourceStart, sourceEnd, targetStart, targetEnd, mode, PutUtf16);
}

UtfResult Utf8ToUtf32(const UTF8 **sourceStart, const UTF8 *sourceEnd, UTF32 **targetStart,
                      UTF32 *targetEnd, UtfMode mode)
{
    return FromUtf8(sourceStart, sourceEnd, targetStart, targetEnd, mode, PutUtf32);
}

bool IsValidUtf8Char(const UTF8 *p, int length)
{
    // Lengths 5 and 6, which TrailingBytes can give, are refused here.
    if (length < 1 || length > 4)
        return false;
    // Bytes from index 2 on must be continuation bytes 0x80..0xBF; the second byte gets a range
    // that depends on the lead.
    for (int i = length - 1; i >= 2; --i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return false;
    if (length >= 2) {
        const UTF8 second = p[1];
        if (second > 0xBF)
            return false;
        // E0 needs at least A0 to refuse overlong three-byte forms, ED at most 9F to refuse
        // encoded surrogates, F0 at least 90 to refuse overlong four-byte forms, and F4 at most 8F
        // to stay at or below U+10FFFF.
        switch (p[0]) {
        case 0xE0:
            if (second < 0xA0)
                return false;
            break;
        case 0xED:
            if (second > 0x9F)
                return false;
            break;
        case 0xF0:
            if (second < 0x90)
                return false;
            break;
        case 0xF4:
            if (second > 0x8F)
                return false;
            break;
        default:
            if (second < 0x80)
                return false;
        }
    }
    // Leads 0x80..0xC1 are continuation bytes or overlong two-byte leads, and leads above 0xF4
    // would exceed U+10FFFF.
    return !(p[0] >= 0x80 && p[0] < 0xC2) && p[0] <= 0xF4;
}

bool IsValidUtf8At(const UTF8 *p, const UTF8 *end)
{
    // Reads *p before comparing with end, so p must point below end.
    const int length = TrailingBytes(*p) + 1;
    if (length > end - p)
        return false;
    return IsValidUtf8Char(p, length);
}
