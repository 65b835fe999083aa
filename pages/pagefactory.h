#pragma once

// Creates the eight channel pages of the main window, indexed by ChannelTab.

#include "pages/channelpage.h"
#include "pages/channeltab.h"

#include <array>

class QWidget;

/// The page dialog template of each tab: 131 to 137, then 139 for the OTG page.
constexpr std::array<int, CHANNEL_TAB_COUNT> PAGE_TEMPLATE_IDS = {131, 132, 133, 134,
                                                                  135, 136, 137, 139};

/// Creates the page of `tab` as a hidden child window of `parent`, which owns it.
CChannelPage *CreateChannelPage(ChannelTab tab, QWidget *parent);
