#pragma once

// Creates the eight channel pages of the main window, indexed by ChannelTab.

#include "model/channeltab.h"
#include "pages/channelpage.h"

#include <array>

class CAudioData;
class QWidget;

/// The page dialog template of each tab: 131 to 137, then 139 for the OTG page.
constexpr std::array<int, CHANNEL_TAB_COUNT> PAGE_TEMPLATE_IDS = {131, 132, 133, 134,
                                                                  135, 136, 137, 139};

/// The model channel each tab's page binds: input channels for the music and microphone
/// pages, output channels for the output pages, 0 for the effect page.
constexpr std::array<int, CHANNEL_TAB_COUNT> PAGE_CHANNEL = {0, 2, 3, 0, 0, 1, 2, 3};

/// Creates the page of `tab` bound to `model` as a hidden child window of `parent`, which
/// owns it.
CChannelPage *CreateChannelPage(ChannelTab tab, CAudioData *model, QWidget *parent);
