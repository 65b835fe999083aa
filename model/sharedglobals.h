#pragma once

// State that the link and the main window set and the model reads, and the default band
// frequencies that start-up fills before the model is built. Each is defined once, in
// sharedglobals.cpp.

/// The processor's six master values: the two music values follow one fader. The order of
/// g_volumeDbMode and of the master table (model/mastervolume.h).
enum EMasterVolume : int {
    MASTER_MUSIC_L,
    MASTER_MUSIC_R,
    MASTER_MIC1,
    MASTER_MIC2,
    MASTER_EFFECT,
    MASTER_DIRECT,
};
constexpr int MASTER_VOLUME_COUNT = 6;
constexpr int OUTPUT_DB_MODE_COUNT = 5; // output channels 0..4

constexpr int MUSIC_EQ_FREQ_COUNT = 10;
constexpr int INPUT_EQ_FREQ_COUNT = 15;
constexpr int OUTPUT_EQ_FREQ_COUNT = 31;
constexpr int SMALL_OUTPUT_EQ_FREQ_COUNT = 7;
constexpr int EFFECT_EQ_FREQ_COUNT = 3;

/// Non-zero: the processor reports that master as level (0.1 dB) + 1100 instead of a
/// volume-table value 0..160. Set by the reply decoder, cleared before a model load.
extern int g_volumeDbMode[MASTER_VOLUME_COUNT];
/// Non-zero (the start value): the output's volume is in dB mode, image = model + 1100.
extern int g_outputDbMode[OUTPUT_DB_MODE_COUNT];
/// Non-zero (the start value) selects feedback frequency codes 70, 40, 10 instead of 170, 140, 110.
extern int g_fbcBaseFlag;
/// 1 while the main window reloads the model from a text preset read into g_sceneImage. The
/// preset reader has turned the file's forms back into the processor's encodings by then, so
/// the loaders decode the image the same way either way.
extern int g_importingPreset;
/// The effect master volume that the effect page's on/off button restores.
extern int g_savedEffectVolume;
/// 1 while the all-scenes import loads the model from one scene slot.
extern int g_importingSceneSlot;

/// The UI language (UiLanguage, 0..4) that picks every text of the windows.
extern int g_language;
/// The scene chosen in the main window, 1..16; 0 before the first choice.
extern int g_selectedScene;
/// Non-zero once the factory-settings access code released scenes 1..6 for saving.
extern int g_mode1To6Unlocked;

/// Default band frequencies in Hz; written once at start-up, read-only afterwards.
extern double g_musicEqFreqs[MUSIC_EQ_FREQ_COUNT];
extern double g_inputEqFreqs[INPUT_EQ_FREQ_COUNT];
extern double g_outputEqFreqs[OUTPUT_EQ_FREQ_COUNT];
extern double g_smallOutputEqFreqs[SMALL_OUTPUT_EQ_FREQ_COUNT];
extern double g_effectEqFreqs[EFFECT_EQ_FREQ_COUNT];

/// Fills the five default frequency tables, as start-up does before it creates the model.
void FillDefaultEqFreqs();
