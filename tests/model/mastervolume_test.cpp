/*
 * Checks the three master-volume lookups against MASTER_VOLUMES. Strip, limit and code lookups
 * must each land on a row whose own field matches the input, and inputs outside each table's range
 * must give -1.
 */
#include "model/mastervolume.h"

#include <gtest/gtest.h>

namespace {

// Each lookup finds its row for every number it is given a row for, and -1 for any other
// number without reading past the table.
TEST(MasterVolumes, LookupsFindTheirRowAndNothingOutsideTheTable)
{
    for (int strip = 0; strip < MASTER_STRIP_COUNT; ++strip) {
        SCOPED_TRACE(strip);
        const int master = StripMaster(strip);
        ASSERT_GE(master, 0);
        EXPECT_EQ(MASTER_VOLUMES[master].strip, strip);
        // The row found must be the first row for that strip, so no earlier row may carry it.
        for (int earlier = 0; earlier < master; ++earlier)
            EXPECT_NE(MASTER_VOLUMES[earlier].strip, strip);
    }
    for (int limit = 0; limit < VOLUME_LIMIT_COUNT; ++limit) {
        SCOPED_TRACE(limit);
        const int master = LimitMaster(limit);
        ASSERT_GE(master, 0);
        // Limits come in pairs. Limit 5 gives 5 - 1 = 4, so limits 4 and 5 both map to the row
        // whose limitStart is 4.
        EXPECT_EQ(MASTER_VOLUMES[master].limitStart, limit - limit % 2);
    }
    for (int master = 0; master < MASTER_VOLUME_COUNT; ++master)
        EXPECT_EQ(CodeMaster(MASTER_VOLUMES[master].code), master);

    for (const int outside : {-2, -1, MASTER_STRIP_COUNT, 100})
        EXPECT_EQ(StripMaster(outside), -1) << outside;
    for (const int outside : {-2, -1, VOLUME_LIMIT_COUNT, 100})
        EXPECT_EQ(LimitMaster(outside), -1) << outside;
    for (const int outside : {-1, 2, 3, 8, 255})
        EXPECT_EQ(CodeMaster(outside), -1) << outside;
    // Both lookups are usable in constant expressions, so the bound cases are also proven when
    // this file is compiled.
    static_assert(StripMaster(MASTER_STRIP_COUNT) == -1 && LimitMaster(-1) == -1);
}

} // namespace
