// sim/processorstate.h
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the processor keeps: the parameters of the current scene, 16 stored scenes, the
// factory scene, and the device-wide settings of its control MCU. Every value is held in the
// encoding that travels on the wire, so the processor only stores and returns numbers.
namespace sim {

struct EqBand
{
    uint8_t lead = 1;
    uint8_t enable = 1;
    uint16_t gain = 25600; // 25600 + 100 x dB
    uint16_t freq = 1000;  // Hz
    uint16_t q = 100;      // Q x 100
    uint8_t type = 0;      // 0 peaking, 6 low shelf, 7 high shelf; effect filters 5 and 4
    bool operator==(const EqBand &) const = default;
};

struct Compressor
{
    uint8_t on = 1;
    uint16_t attack = 0;      // ms
    uint16_t release = 0;     // ms
    uint16_t threshold = 110; // 110 - 10 x dB
    uint16_t ratio = 20;      // ratio x 10
    uint8_t knee = 0;
    bool operator==(const Compressor &) const = default;
};

struct NoiseGate
{
    uint8_t on = 0;
    uint16_t hold = 100; // ms
    uint16_t attack = 11;
    uint16_t release = 20;
    uint8_t startLevel = 40; // dB below 0
    uint8_t endLevel = 40;
    bool operator==(const NoiseGate &) const = default;
};

struct Energy
{
    uint8_t on = 0;
    uint16_t time = 50;
    bool operator==(const Energy &) const = default;
};

struct InputChannel
{
    std::vector<EqBand> bands; // record 0 is the high-pass slot before the first band
    Compressor drc;
    NoiseGate gate;
    Energy energy;
    bool operator==(const InputChannel &) const = default;
};

struct Crossover
{
    uint8_t enable = 0;
    uint8_t code = 0; // family and slope
    uint16_t freq = 20;
    bool operator==(const Crossover &) const = default;
};

struct OutputChannel
{
    std::vector<EqBand> bands;
    uint8_t mute = 0;
    uint8_t dbMode = 1;     // 1: volume is a level in 0.1 dB + 1100
    uint16_t volume = 2000; // 0 dB
    uint8_t delaySwitch = 0;
    uint16_t delay = 0; // 0.1 ms
    uint8_t phaseSwitch = 0;
    uint8_t phase = 0; // degrees, 0 or 180
    Crossover highPass;
    Crossover lowPass;
    Compressor drc;
    Energy energy;
    bool operator==(const OutputChannel &) const = default;
};

struct Master
{
    uint8_t dbMode = 0; // 0: value is a volume code 0..160; 1: level in 0.1 dB + 1100
    uint16_t value = 100;
    bool operator==(const Master &) const = default;
};

struct VirtualBass
{
    uint8_t on = 0;
    uint16_t lowCutoff = 20;  // Hz
    uint16_t highCutoff = 20; // Hz
    uint8_t intensity = 0;    // %
    uint8_t preGain = 28;     // dB + 100
    bool operator==(const VirtualBass &) const = default;
};

struct Voice
{
    uint8_t on = 0;
    uint8_t value = 0;
    bool operator==(const Voice &) const = default;
};

struct FeedbackControl
{
    uint8_t on = 0;
    uint8_t gain = 100;
    uint8_t freqCode = 200;
    uint8_t phase = 0;
    uint8_t level = 0;
    bool operator==(const FeedbackControl &) const = default;
};

// Scalar echo and reverb parameters, kept together because one block carries them all.
struct EffectParams
{
    uint8_t echoExtra = 0;
    uint8_t reverbDamp = 0;
    uint8_t roomSize = 80;
    uint8_t width = 100;
    uint16_t echoPreDelay = 0;
    uint16_t echoDelay = 50; // ms
    uint8_t echoPreDelayRightPct = 0;
    uint8_t echoDelayRightPct = 10;
    uint8_t echoDecay = 75;
    uint8_t echoDry = 62;
    uint8_t echoWet = 13;
    uint8_t reverbDry = 76;
    uint8_t reverbWet = 79;
    uint16_t reverbPreDelay = 40; // ms
    bool operator==(const EffectParams &) const = default;
};

struct Effect
{
    std::array<EqBand, 5> eq; // 0 high-pass, 1..3 bands, 4 low-pass
    uint16_t volumeLeft = 100;
    uint16_t volumeRight = 100;
    bool operator==(const Effect &) const = default;
};

enum MasterIndex {
    MASTER_MUSIC_L,
    MASTER_MUSIC_R,
    MASTER_MIC1,
    MASTER_MIC2,
    MASTER_EFFECT,
    MASTER_DIRECT,
    MASTER_COUNT
};
enum InputIndex { INPUT_MUSIC_L, INPUT_MUSIC_R, INPUT_MIC1, INPUT_MIC2, INPUT_COUNT };
enum OutputIndex {
    OUTPUT_MAIN_L,
    OUTPUT_MAIN_R,
    OUTPUT_SUB,
    OUTPUT_OTG_L,
    OUTPUT_OTG_R,
    OUTPUT_COUNT
};
enum EffectIndex { EFFECT_ECHO, EFFECT_REVERB };

constexpr int MIC_MIX_ROWS = 3;   // microphone 1 direct, microphone 2 direct, effect send
constexpr int ROUTE_MIX_ROWS = 6; // one per output row; row 3 belongs to no output of ours
constexpr int ROUTE_LEVELS = 6;   // mic 1, mic 2, effect L, effect R, music L, music R

// One scene: everything that store and load move.
struct Scene
{
    VirtualBass vbass;
    std::array<Master, MASTER_COUNT> masters;
    Voice voice;
    FeedbackControl fbc;
    std::array<InputChannel, INPUT_COUNT> inputs;
    std::array<Effect, 2> effects; // EffectIndex
    EffectParams effectParams;
    std::array<OutputChannel, OUTPUT_COUNT> outputs;
    std::array<std::array<uint8_t, 2>, MIC_MIX_ROWS> micMix{};
    std::array<std::array<uint8_t, ROUTE_LEVELS>, ROUTE_MIX_ROWS> routeMix{};
    bool operator==(const Scene &) const = default;

    static Scene Factory();
};

// Settings of the control MCU that no scene carries.
struct Device
{
    std::array<uint8_t, 8> volumeLimits{100, 160, 100, 160, 100, 160, 100, 160};
    uint16_t mcuVersion = 123; // version x 100
    uint8_t loudness = 255;    // 255: the processor has none
    uint8_t bassEnhance = 255;
    uint8_t musicSource = 0; // 0..9
    uint8_t deviceMode = 1;
    uint8_t btlMode = 0;
    uint8_t temperature = 84; // degrees Celsius
    uint8_t delayLock = 0;
    std::array<uint8_t, 4> password{};
    uint8_t currentScene = 1;
    std::array<uint8_t, 2> identity{0x22, 0x30};
    uint8_t dspLoad = 23;    // %
    uint8_t memoryLoad = 41; // %
    bool operator==(const Device &) const = default;
};

constexpr int SCENE_SLOTS = 16;

struct ProcessorState
{
    Device device;
    Scene current = Scene::Factory();
    std::array<Scene, SCENE_SLOTS> scenes = FactoryScenes();
    Scene factory = Scene::Factory();
    bool operator==(const ProcessorState &) const = default;

private:
    static std::array<Scene, SCENE_SLOTS> FactoryScenes();
};

/// Channel codes of the wire mapped to the arrays above; nullopt for a code without one.
std::optional<int> InputFromCode(uint8_t code);
std::optional<int> OutputFromCode(uint8_t code);
std::optional<int> MasterFromCode(uint8_t code);
uint8_t InputCode(int input);
uint8_t OutputCode(int output);

} // namespace sim
