// Every header of the model (the build lists the folder into modelheaders.h) in a translation
// unit with Qt's keywords on, as Qt code built without QT_NO_KEYWORDS sees them: `slots`,
// `signals` and `emit` are macros there, so no header may use them as names. The build of this
// file is the check.

// clang-format off: Qt first, so that its keyword macros are in force for every header.
#undef QT_NO_KEYWORDS
#include <QObject>
// clang-format on

#include "modelheaders.h"

#include <gtest/gtest.h>

TEST(ModelHeadersWithQtKeywords, SaveableScenesLeaveTheLockedSixOut)
{
    EXPECT_EQ(SaveableSceneSlots(false), 0xFFC0);
    EXPECT_EQ(SaveableSceneSlots(true), 0xFFFF);
}
