#pragma once

// Every five-language text of the channel pages, exactly as the processor's users know them:
// full-width and ASCII colons, "db" and "dB", trailing blanks and misspellings are deliberate.

#include "model/uilanguage.h"

#include <QString>

/// The user's name of a channel tab (ChannelTab) in the current language, from
/// g_channelNames: plain text, to be joined to other text, never used as a format.
QString ChannelName(int tab);

// Row captions of the EQ columns: statics 601 gain, 602 type, 603 frequency, 604 Q.
extern const LangText EQ_ROW_CAPTIONS[4];

// Words an on/off switch shows as its caption.
extern const LangText SWITCH_ON_TEXT;
extern const LangText SWITCH_OFF_TEXT;

// Compressor (shown as the limiter) and noise gate: label captions in slider order
// (threshold, ratio, knee, attack, release / start, end, hold, attack, release) and the
// captions beside their switches.
extern const LangText COMP_CAPTIONS[5];
extern const LangText GATE_CAPTIONS[5];
extern const LangText COMP_SWITCH_CAPTION;
extern const LangText GATE_SWITCH_CAPTION;

// Music page.
extern const LangText MUSIC_INPUT_CAPTION;
extern const LangText VBASS_LOW_PASS_CAPTION;
extern const LangText VBASS_HIGH_PASS_CAPTION;
extern const LangText VBASS_INTENSITY_CAPTION;
extern const LangText VBASS_PREGAIN_CAPTION;
extern const LangText VBASS_SWITCH_CAPTION;
extern const LangText LOUDNESS_OFF_TEXT;
extern const LangText LOUDNESS_ON_TEXT;
extern const LangText BASS_ENHANCE_OFF_TEXT;
extern const LangText BASS_ENHANCE_ON_TEXT;

// Microphone pages: the feedback-control modes (item index = mode) and caption 703, the
// effect and direct volume labels, and caption 707 of the link combo.
extern const LangText FBC_MODE_ITEMS[4];
extern const LangText FBC_CAPTION;
extern const LangText MIC_EFFECT_VOLUME_CAPTION;
extern const LangText MIC_DIRECT_VOLUME_CAPTION;
extern const LangText MIC_LINK_CAPTION;

// Effect page: the names on the two curve buttons, the effect switch's words and the labels
// of the parameter sliders.
extern const LangText ECHO_NAME;
extern const LangText REVERB_NAME;
extern const LangText EFFECT_SWITCH_ON_TEXT;
extern const LangText EFFECT_SWITCH_OFF_TEXT;
extern const LangText ECHO_VOLUME_CAPTION;
extern const LangText ECHO_DELAY_CAPTION;
extern const LangText ECHO_DECAY_CAPTION;
extern const LangText ECHO_WET_CAPTION;
extern const LangText ECHO_DRY_CAPTION;
extern const LangText ECHO_HIGH_PASS_CAPTION;
extern const LangText ECHO_LOW_PASS_CAPTION;
extern const LangText REVERB_VOLUME_CAPTION;
extern const LangText REVERB_ROOM_SIZE_CAPTION;
extern const LangText REVERB_WIDTH_CAPTION;
extern const LangText REVERB_PRE_DELAY_CAPTION;
extern const LangText REVERB_WET_CAPTION;
extern const LangText REVERB_DRY_CAPTION;
extern const LangText REVERB_DRY_WET_RATIO_CAPTION;
extern const LangText REVERB_HIGH_PASS_CAPTION;
extern const LangText REVERB_LOW_PASS_CAPTION;
// Output crossovers: frequency label captions (high-pass, low-pass), the family and slope
// captions, the family names in family order (Bessel, Butterworth, Linkwitz-Riley) and the
// words of the high-pass / low-pass toggle.
extern const LangText XOVER_FREQ_CAPTIONS[2];
extern const LangText XOVER_FAMILY_CAPTION;
extern const LangText XOVER_SLOPE_CAPTION;
extern const LangText XOVER_FAMILY_NAMES[3];
extern const LangText XOVER_TOGGLE_TEXTS[2];

// Output routing captions: route word + source name [+ side word] + ":".
extern const LangText ROUTE_WORD;
extern const LangText ROUTE_LEFT_WORD;
extern const LangText ROUTE_RIGHT_WORD;

// Output level block: phase and delay labels, the words after the output name on the volume
// label (percent and dB mode), the mute button, the channel-link caption.
extern const LangText PHASE_CAPTION;
extern const LangText DELAY_CAPTION;
extern const LangText VOLUME_WORD;
extern const LangText GAIN_WORD;
extern const LangText MUTE_TEXT;
extern const LangText OUT_LINK_CAPTION;

// The OTG page's hidden volume row. The question marks are the text as it stands.
extern const LangText OTG_VOLUME_CAPTION;
