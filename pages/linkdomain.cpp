/*
 * The four link domains, two channels each; MIC_LINK_DOMAIN's offset 2 maps inputs 2..3 onto
 * g_micLinkGroup[0..1].
 */
#include "pages/linkdomain.h"

#include "model/audiodata.h"

const SLinkDomain MUSIC_LINK_DOMAIN = {0, 2, g_musicLinkGroup, 0};
const SLinkDomain MIC_LINK_DOMAIN = {2, 2, g_micLinkGroup, 2};
const SLinkDomain MAIN_OUT_LINK_DOMAIN = {0, 2, g_outLinkGroup, 0};
const SLinkDomain OTG_LINK_DOMAIN = {3, 2, g_outLinkGroup, 0};
