// The model's headers in a translation unit with Qt's keywords on, as Qt code built without
// QT_NO_KEYWORDS sees them: `slots`, `signals` and `emit` are macros there, so no header may
// use them as names. The build of this file is the check.

// clang-format off: Qt first, so that its keyword macros are in force for every header.
#undef QT_NO_KEYWORDS
#include <QObject>
// clang-format on

#include "model/audiochannel.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/audioreverbdata.h"
#include "model/channeltab.h"
#include "model/deviceframe.h"
#include "model/effectdata.h"
#include "model/eq.h"
#include "model/eqchannel.h"
#include "model/filter.h"
#include "model/mastervolume.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "model/uilanguage.h"

#include <gtest/gtest.h>

TEST(ModelHeadersWithQtKeywords, SaveableScenesLeaveTheLockedSixOut)
{
    EXPECT_EQ(SaveableSceneSlots(false), 0xFFC0);
    EXPECT_EQ(SaveableSceneSlots(true), 0xFFFF);
}
