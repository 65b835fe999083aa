#pragma once

// Converters between UTF-16, UTF-32 and UTF-8. Each takes the source range and the target
// range by pointer; on return both start pointers point just past what was consumed and
// produced (at the first unit of a character that stopped the conversion).

#include <cstdint>

using UTF8 = unsigned char;
using UTF16 = char16_t;
using UTF32 = char32_t;

enum UtfResult : int {
    UTF_DONE = 0,          // the whole source converted
    UTF_INPUT_CUT = 1,     // the source ends inside a character
    UTF_OUTPUT_FULL = 2,   // no room for the next character
    UTF_INPUT_INVALID = 3, // an illegal character
};

enum UtfMode : int {
    UTF_REJECT = 0,  // stop at an unpaired surrogate or an illegal code point
    UTF_REPLACE = 1, // go on, replacing or passing it
};

UtfResult Utf16ToUtf32(const UTF16 **sourceStart, const UTF16 *sourceEnd, UTF32 **targetStart,
                       UTF32 *targetEnd, UtfMode mode);
UtfResult Utf16ToUtf8(const UTF16 **sourceStart, const UTF16 *sourceEnd, UTF8 **targetStart,
                      UTF8 *targetEnd, UtfMode mode);
UtfResult Utf32ToUtf16(const UTF32 **sourceStart, const UTF32 *sourceEnd, UTF16 **targetStart,
                       UTF16 *targetEnd, UtfMode mode);
UtfResult Utf32ToUtf8(const UTF32 **sourceStart, const UTF32 *sourceEnd, UTF8 **targetStart,
                      UTF8 *targetEnd, UtfMode mode);
UtfResult Utf8ToUtf16(const UTF8 **sourceStart, const UTF8 *sourceEnd, UTF16 **targetStart,
                      UTF16 *targetEnd, UtfMode mode);
UtfResult Utf8ToUtf32(const UTF8 **sourceStart, const UTF8 *sourceEnd, UTF32 **targetStart,
                      UTF32 *targetEnd, UtfMode mode);

/// True when the length bytes at p (1..4) form one legal UTF-8 character: no overlong
/// form, no encoded surrogate, nothing above U+10FFFF.
bool IsValidUtf8Char(const UTF8 *p, int length);
/// True when the character starting at p is legal and ends at or before end.
bool IsValidUtf8At(const UTF8 *p, const UTF8 *end);
