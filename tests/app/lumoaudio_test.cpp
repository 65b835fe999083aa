// The application object's start-up tables.

#include "app/lumoaudio.h"

#include "globaldefinelib/freqgrid.h"
#include "model/sharedglobals.h"

#include <gtest/gtest.h>

namespace {

TEST(LabelTables, SeventyEightEntriesEachAndTheActiveTableIsChineseAtStartUp)
{
    g_language = 3; // what a previous window may have left
    theApp.InitObjects();
    EXPECT_EQ(g_language, 0);
    for (int i = 0; i < PARAM_LABEL_COUNT; ++i) {
        EXPECT_EQ(g_paramLabelsZh[i].isEmpty(), i >= 78) << i;
        EXPECT_EQ(g_paramLabelsEn[i].isEmpty(), i >= 78) << i;
    }
    EXPECT_EQ(g_paramLabels, g_paramLabelsZh);
    EXPECT_EQ(g_paramLabels[35], QStringLiteral("从设备同步数据中..."));
    EXPECT_EQ(g_paramLabelsEn[35], QStringLiteral("synchronize from device..."));
    EXPECT_EQ(g_paramLabelsEn[0], QStringLiteral("   NG"));
    EXPECT_EQ(g_paramLabelsEn[48], QStringLiteral(">=84℃"));
    EXPECT_EQ(g_paramLabelsZh[23], QStringLiteral("确定要重置均衡?"));

    CLumoAudioApp::BuildLabelTables(1);
    EXPECT_EQ(g_paramLabels, g_paramLabelsEn);
    CLumoAudioApp::BuildLabelTables(0);
}

} // namespace
