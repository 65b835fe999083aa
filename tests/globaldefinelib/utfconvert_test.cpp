/*
 * Tests the UTF conversion routines, which take source and target as pointer-to-pointer ranges and
 * advance both as they convert. Each case therefore checks three things: the returned status,
 * exactly what was written, and how far the source pointer moved. The statuses tell a finished run
 * from input cut mid-character, invalid input and a full output buffer. How UTF_REJECT and
 * UTF_REPLACE treat bad input differs by direction, as the cases pin down one by one.
 */
#include "globaldefinelib/utfconvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf16To8Case
{
    std::u16string source;
    UtfMode mode;
    UtfResult result;
    std::string target;
    // Source units the call moved past, in the source's own unit, so a surrogate pair for one
    // character counts 2.
    int consumed;
};

TEST(UtfConvertTest, Utf16ToUtf8)
{
    // A trailing high surrogate is cut input and stays unconsumed. Under UTF_REJECT a lone low
    // surrogate is invalid and stops right after the 'a'. Under UTF_REPLACE it is written as a
    // three-byte sequence, the 'b' follows, and the run finishes.
    const Utf16To8Case cases[] = {
        {u"A\u00e9\u4e2d", UTF_REJECT, UTF_DONE, "A\xc3\xa9\xe4\xb8\xad", 3},
        {u"\U0001F600", UTF_REJECT, UTF_DONE, "\xf0\x9f\x98\x80", 2},
        {std::u16string(u"a") + char16_t(0xD83D), UTF_REJECT, UTF_INPUT_CUT, "a", 1},
        {std::u16string(u"a") + char16_t(0xDC00) + u"b", UTF_REJECT, UTF_INPUT_INVALID, "a", 1},
        {std::u16string(u"a") + char16_t(0xDC00) + u"b", UTF_REPLACE, UTF_DONE,
         "a\xed\xb0\x80"
         "b",
         3},
    };
    for (const Utf16To8Case &c : cases) {
        // Sixteen zeroed bytes are more than any case writes, so only the source decides where
        // conversion stops.
        char out[16] = {};
        const UTF16 *source = c.source.data();
        UTF8 *target = reinterpret_cast<UTF8 *>(out);
        EXPECT_EQ(Utf16ToUtf8(&source, c.source.data() + c.source.size(), &target,
                              target + sizeof out, c.mode),
                  c.result);
        // target was advanced by the call, so the span from out to it is exactly what was written.
        EXPECT_EQ(std::string(out, reinterpret_cast<char *>(target)), c.target);
        EXPECT_EQ(source - c.source.data(), c.consumed);
    }
}

// Two ASCII bytes leave two of the four output bytes, too few for the three-byte character. The
// call stops before it, writes none of it, and leaves both pointers just past the 'ab'.
TEST(UtfConvertTest, OutputFullStopsBeforeTheCharacter)
{
    const std::u16string text = u"ab\u4e2d";
    UTF8 out[4] = {};
    const UTF16 *source = text.data();
    UTF8 *target = out;
    EXPECT_EQ(Utf16ToUtf8(&source, text.data() + text.size(), &target, out + 4, UTF_REJECT),
              UTF_OUTPUT_FULL);
    EXPECT_EQ(source, text.data() + 2);
    EXPECT_EQ(target, out + 2);
}

// Under UTF_REJECT, a value above the Unicode range is skipped: the rest is written, including a
// surrogate pair, all four values are consumed, and invalid input is still reported. A surrogate
// value instead stops the run right at it, while UTF_REPLACE writes U+FFFD and finishes.
TEST(UtfConvertTest, Utf32ToUtf16GoesOnPastAnIllegalValue)
{
    const UTF32 text[] = {0x41, 0x110000, 0x1F600, 0x42};
    UTF16 out[8] = {};
    const UTF32 *source = text;
    UTF16 *target = out;
    EXPECT_EQ(Utf32ToUtf16(&source, text + 4, &target, out + 8, UTF_REJECT), UTF_INPUT_INVALID);
    EXPECT_EQ(std::u16string(out, target), u"A\U0001F600B");
    EXPECT_EQ(source, text + 4);

    const UTF32 surrogate[] = {0x41, 0xD800, 0x42};
    source = surrogate;
    target = out;
    EXPECT_EQ(Utf32ToUtf16(&source, surrogate + 3, &target, out + 8, UTF_REJECT),
              UTF_INPUT_INVALID);
    EXPECT_EQ(source, surrogate + 1);
    source = surrogate;
    target = out;
    EXPECT_EQ(Utf32ToUtf16(&source, surrogate + 3, &target, out + 8, UTF_REPLACE), UTF_DONE);
    EXPECT_EQ(std::u16string(out, target), u"A\uFFFDB");
}

// Even under UTF_REJECT an over-range value becomes a replacement character; the next value is
// still converted and the status is still invalid input.
TEST(UtfConvertTest, Utf32ToUtf8WritesReplacementForTooLargeValues)
{
    const UTF32 text[] = {0x110000, 0x20AC};
    UTF8 out[8] = {};
    const UTF32 *source = text;
    UTF8 *target = out;
    EXPECT_EQ(Utf32ToUtf8(&source, text + 2, &target, out + 8, UTF_REJECT), UTF_INPUT_INVALID);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), reinterpret_cast<char *>(target)),
              "\xef\xbf\xbd\xe2\x82\xac");
}

struct Utf8Case
{
    std::string source;
    UtfMode mode;
    UtfResult result;
    std::u32string target;
    int consumed;
};

// A truncated sequence is cut input. The other bad cases stop with the source at the start of the
// bad sequence, even under UTF_REPLACE, after only the good prefix has been converted.
TEST(UtfConvertTest, Utf8ToUtf32AndUtf16)
{
    const Utf8Case cases[] = {
        {"A\xc3\xa9\xf0\x9f\x98\x80", UTF_REJECT, UTF_DONE, U"A\u00e9\U0001F600", 7},
        {"A\xe4\xb8", UTF_REJECT, UTF_INPUT_CUT, U"A", 1},
        {"A\xc0\x80", UTF_REJECT, UTF_INPUT_INVALID, U"A", 1},
        {"A\xed\xa0\x80", UTF_REPLACE, UTF_INPUT_INVALID, U"A", 1},
        {"\xf4\x90\x80\x80", UTF_REPLACE, UTF_INPUT_INVALID, U"", 0},
    };
    for (const Utf8Case &c : cases) {
        SCOPED_TRACE(c.consumed);
        const UTF8 *begin = reinterpret_cast<const UTF8 *>(c.source.data());
        const UTF8 *source = begin;
        UTF32 out[8] = {};
        UTF32 *target = out;
        EXPECT_EQ(Utf8ToUtf32(&source, begin + c.source.size(), &target, out + 8, c.mode),
                  c.result);
        EXPECT_EQ(std::u32string(out, target), c.target);
        EXPECT_EQ(source - begin, c.consumed);
    }
    const std::string emoji = "\xf0\x9f\x98\x80";
    const UTF8 *source = reinterpret_cast<const UTF8 *>(emoji.data());
    UTF16 out[4] = {};
    UTF16 *target = out;
    EXPECT_EQ(Utf8ToUtf16(&source, source + 4, &target, out + 4, UTF_REJECT), UTF_DONE);
    EXPECT_EQ(std::u16string(out, target), u"\U0001F600");
    // No room for the pair: nothing consumed.
    source = reinterpret_cast<const UTF8 *>(emoji.data());
    target = out;
    EXPECT_EQ(Utf8ToUtf16(&source, source + 4, &target, out + 1, UTF_REJECT), UTF_OUTPUT_FULL);
    // The target stays at out as well: half a pair is never written.
    EXPECT_EQ(target, out);
}

// IsValidUtf8Char takes a start and a length, IsValidUtf8At a start and an end, and both must
// agree on every case. The failing ones are a first byte that cannot start a sequence, a second
// byte outside the range its lead byte allows, a lone continuation byte and an ASCII byte inside a
// sequence.
TEST(UtfConvertTest, LegalityOfUtf8Sequences)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    };
    const Case cases[] = {
        {"A", true},
        {"\xc3\xa9", true},
        {"\xe0\xa0\x80", true},
        {"\xf4\x8f\xbf\xbf", true},
        {"\xc0\x80", false},
        {"\xc1\xbf", false},
        {"\xe0\x80\x80", false},
        {"\xed\xa0\x80", false},
        {"\xf0\x80\x80\x80", false},
        {"\xf4\x90\x80\x80", false},
        {"\xf5\x80\x80\x80", false},
        {"\x80", false},
        {"\xe4\xb8\x41", false},
    };
    for (const Case &c : cases) {
        const UTF8 *p = reinterpret_cast<const UTF8 *>(c.bytes.data());
        EXPECT_EQ(IsValidUtf8Char(p, int(c.bytes.size())), c.valid) << c.bytes.size();
        EXPECT_EQ(IsValidUtf8At(p, p + c.bytes.size()), c.valid);
    }
    const UTF8 cut[] = {0xE4, 0xB8};
    // The end cuts a three-byte sequence after two bytes, so it is not a valid character.
    EXPECT_FALSE(IsValidUtf8At(cut, cut + 2));
    EXPECT_FALSE(IsValidUtf8Char(cut, 5));
}

} // namespace
