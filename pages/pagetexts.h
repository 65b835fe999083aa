#pragma once

// Every five-language text of the channel pages, one entry per UiLanguage (0 Chinese,
// 1 English, 2 Thai, 3 Vietnamese, 4 Indonesian), exactly as the processor's users know them:
// full-width and ASCII colons, "db" and "dB", trailing blanks and misspellings are deliberate.

#include <QString>

#include <array>

using PageText = std::array<const char *, 5>;

/// The text for the current language (g_language).
QString Text(const PageText &text);

/// The user's name of a channel tab (ChannelTab) in the current language, from
/// g_channelNames: plain text, to be joined to other text, never used as a format.
QString ChannelName(int tab);

// Row captions of the EQ columns: statics 601 gain, 602 type, 603 frequency, 604 Q.
extern const PageText EQ_ROW_CAPTIONS[4];

// Words an on/off switch shows as its caption.
extern const PageText SWITCH_ON_TEXT;
extern const PageText SWITCH_OFF_TEXT;

// Compressor (shown as the limiter) and noise gate: label captions in slider order
// (threshold, ratio, knee, attack, release / start, end, hold, attack, release) and the
// captions beside their switches.
extern const PageText COMP_CAPTIONS[5];
extern const PageText GATE_CAPTIONS[5];
extern const PageText COMP_SWITCH_CAPTION;
extern const PageText GATE_SWITCH_CAPTION;

// Music page.
extern const PageText MUSIC_INPUT_CAPTION;
extern const PageText VBASS_LOW_PASS_CAPTION;
extern const PageText VBASS_HIGH_PASS_CAPTION;
extern const PageText VBASS_INTENSITY_CAPTION;
extern const PageText VBASS_PREGAIN_CAPTION;
extern const PageText VBASS_SWITCH_CAPTION;
extern const PageText LOUDNESS_OFF_TEXT;
extern const PageText LOUDNESS_ON_TEXT;
extern const PageText BASS_ENHANCE_OFF_TEXT;
extern const PageText BASS_ENHANCE_ON_TEXT;

// Microphone pages: the feedback-control modes (item index = mode) and caption 703, the
// effect and direct volume labels, and caption 707 of the link combo.
extern const PageText FBC_MODE_ITEMS[4];
extern const PageText FBC_CAPTION;
extern const PageText MIC_EFFECT_VOLUME_CAPTION;
extern const PageText MIC_DIRECT_VOLUME_CAPTION;
extern const PageText MIC_LINK_CAPTION;

// Effect page: the names on the two curve buttons, the effect switch's words and the labels
// of the parameter sliders.
extern const PageText ECHO_NAME;
extern const PageText REVERB_NAME;
extern const PageText EFFECT_SWITCH_ON_TEXT;
extern const PageText EFFECT_SWITCH_OFF_TEXT;
extern const PageText ECHO_VOLUME_CAPTION;
extern const PageText ECHO_DELAY_CAPTION;
extern const PageText ECHO_DECAY_CAPTION;
extern const PageText ECHO_WET_CAPTION;
extern const PageText ECHO_DRY_CAPTION;
extern const PageText ECHO_HIGH_PASS_CAPTION;
extern const PageText ECHO_LOW_PASS_CAPTION;
extern const PageText REVERB_VOLUME_CAPTION;
extern const PageText REVERB_ROOM_SIZE_CAPTION;
extern const PageText REVERB_WIDTH_CAPTION;
extern const PageText REVERB_PRE_DELAY_CAPTION;
extern const PageText REVERB_WET_CAPTION;
extern const PageText REVERB_DRY_CAPTION;
extern const PageText REVERB_DRY_WET_RATIO_CAPTION;
extern const PageText REVERB_HIGH_PASS_CAPTION;
extern const PageText REVERB_LOW_PASS_CAPTION;
// Output crossovers: frequency label captions (high-pass, low-pass), the family and slope
// captions, the family names in family order (Bessel, Butterworth, Linkwitz-Riley) and the
// words of the high-pass / low-pass toggle.
extern const PageText XOVER_FREQ_CAPTIONS[2];
extern const PageText XOVER_FAMILY_CAPTION;
extern const PageText XOVER_SLOPE_CAPTION;
extern const PageText XOVER_FAMILY_NAMES[3];
extern const PageText XOVER_TOGGLE_TEXTS[2];

// Output routing captions: route word + source name [+ side word] + ":".
extern const PageText ROUTE_WORD;
extern const PageText ROUTE_LEFT_WORD;
extern const PageText ROUTE_RIGHT_WORD;

// Output level block: phase and delay labels, the words after the output name on the volume
// label (percent and dB mode), the mute button, the channel-link caption.
extern const PageText PHASE_CAPTION;
extern const PageText DELAY_CAPTION;
extern const PageText VOLUME_WORD;
extern const PageText GAIN_WORD;
extern const PageText MUTE_TEXT;
extern const PageText OUT_LINK_CAPTION;

// The OTG page's hidden volume row. The question marks are the text as it stands.
extern const PageText OTG_VOLUME_CAPTION;
