#pragma once

// The main window's tab and page index. The tab buttons are controls 544 + ChannelTab.

enum ChannelTab : int {
    TAB_MUSIC = 0,
    TAB_MIC1 = 1,
    TAB_MIC2 = 2,
    TAB_EFFECT = 3,
    TAB_MAIN_OUT1 = 4,
    TAB_MAIN_OUT2 = 5,
    TAB_BASS_OUT = 6,
    TAB_OTG = 7,
};

constexpr int CHANNEL_TAB_COUNT = 8;
