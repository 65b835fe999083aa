/*
 * Checks that LangString picks a LangText entry by language index, whether passed in or read from
 * g_language. Any index outside the five languages falls back to the Chinese entry. The test
 * leaves g_language at 0 rather than at the last case's 1000.
 */
#include "model/uilanguage.h"

#include <gtest/gtest.h>

namespace {

const LangText WORD = {"保存", "Save", "บันทึก", "Lưu", ""};

TEST(LangString, PicksTheLanguagesEntryAndChineseOutsideTheFive)
{
    const struct
    {
        int language;
        const char *expected;
    } cases[] = {
        {UI_LANG_CHINESE, "保存"},
        {UI_LANG_ENGLISH, "Save"},
        {UI_LANG_THAI, "บันทึก"},
        {UI_LANG_VIETNAMESE, "Lưu"},
        {UI_LANG_INDONESIAN, ""}, // an empty entry stays empty: no language stands in for it
        {-1, "保存"},
        {UI_LANGUAGE_COUNT, "保存"},
        {1000, "保存"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(LangString(WORD, c.language), QString::fromUtf8(c.expected));
        g_language = c.language;
        EXPECT_EQ(LangString(WORD), QString::fromUtf8(c.expected));
    }
    g_language = 0;
}

} // namespace
