/*
 * Defines the shared flags with their start values and the five default band-frequency tables. The
 * tables stay zero until FillDefaultEqFreqs copies the constant lists below into them.
 */
#include "model/sharedglobals.h"

#include <algorithm>
#include <iterator>

// Masters start in volume-table mode, and outputs in dB mode, where image = model + 1100.
int g_volumeDbMode[MASTER_VOLUME_COUNT] = {0, 0, 0, 0, 0, 0};
int g_outputDbMode[OUTPUT_DB_MODE_COUNT] = {1, 1, 1, 1, 1};
int g_fbcBaseFlag = 1;
int g_importingPreset = 0;
int g_savedEffectVolume = 0;
int g_importingSceneSlot = 0;
int g_language = 0;
int g_selectedScene = 0;
int g_mode1To6Unlocked = 0;

double g_musicEqFreqs[MUSIC_EQ_FREQ_COUNT] = {};
double g_inputEqFreqs[INPUT_EQ_FREQ_COUNT] = {};
double g_outputEqFreqs[OUTPUT_EQ_FREQ_COUNT] = {};
double g_smallOutputEqFreqs[SMALL_OUTPUT_EQ_FREQ_COUNT] = {};
double g_effectEqFreqs[EFFECT_EQ_FREQ_COUNT] = {};

namespace {

constexpr double MUSIC_FREQS[MUSIC_EQ_FREQ_COUNT] = {50,  100, 250,  330,  500,
                                                     640, 800, 1000, 1300, 2000};
constexpr double INPUT_FREQS[INPUT_EQ_FREQ_COUNT] = {20,  28,  42,   62,   91,   135,  198,  292,
                                                     520, 926, 1650, 2940, 5240, 9330, 16600};
// Not sorted: ten values up to 16000, then twenty-one values from 200 to 20000.
constexpr double OUTPUT_FREQS[OUTPUT_EQ_FREQ_COUNT] = {
    50,   100,  300,  630,  1000, 2500,  4000,  6300,  12500, 16000, 200,
    250,  315,  400,  500,  630,  800,   1000,  1250,  1600,  2000,  2500,
    3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
constexpr double SMALL_OUTPUT_FREQS[SMALL_OUTPUT_EQ_FREQ_COUNT] = {100,  500,   800,  2000,
                                                                   5000, 10000, 15000};
constexpr double EFFECT_FREQS[EFFECT_EQ_FREQ_COUNT] = {400, 900, 2700};

} // namespace

// Must run before the model reads the tables, which hold zeros until then. Each source has exactly
// its table's count of values, so each copy fills the whole table, and a second call rewrites the
// same values.
void FillDefaultEqFreqs()
{
    std::copy(std::begin(MUSIC_FREQS), std::end(MUSIC_FREQS), g_musicEqFreqs);
    std::copy(std::begin(INPUT_FREQS), std::end(INPUT_FREQS), g_inputEqFreqs);
    std::copy(std::begin(OUTPUT_FREQS), std::end(OUTPUT_FREQS), g_outputEqFreqs);
    std::copy(std::begin(SMALL_OUTPUT_FREQS), std::end(SMALL_OUTPUT_FREQS), g_smallOutputEqFreqs);
    std::copy(std::begin(EFFECT_FREQS), std::end(EFFECT_FREQS), g_effectEqFreqs);
}
