// sim/processorstate.cpp
#include "sim/processorstate.h"

#include "sim/protocol.h"

#include <span>

namespace sim {

namespace {

// Factory centre frequencies in Hz.
constexpr uint16_t MUSIC_FREQS[] = {50, 100, 250, 330, 500, 640, 800, 1000, 1300, 2000};
constexpr uint16_t MIC_FREQS[] = {20,  28,  42,   62,   91,   135,  198,  292,
                                  520, 926, 1650, 2940, 5240, 9330, 16600};
// The first ten entries are the main outputs' model bands; the entries from index 11 and from
// index 16 also serve as the spare-band tails of the music and microphone channels.
constexpr uint16_t MAIN_FREQS[] = {50,    100,   300,  630,   1000,  2500,  4000, 6300,
                                   12500, 16000, 200,  250,   315,   400,   500,  630,
                                   800,   1000,  1250, 1600,  2000,  2500,  3150, 4000,
                                   5000,  6300,  8000, 10000, 12500, 16000, 20000};
constexpr uint16_t SMALL_FREQS[] = {100, 500, 800, 2000, 5000, 10000, 15000};
constexpr uint16_t EFFECT_FREQS[] = {400, 900, 2700};

// Band records the processor holds per channel; record 0 sits before the first band and
// the records behind the last model band carry the processor's own spare bands.
std::vector<EqBand> BandTable(uint16_t first, std::span<const uint16_t> bands,
                              std::span<const uint16_t> tail, std::size_t records)
{
    // Traced for the music channel: record 0 is 50 Hz, records 1 to 10 take MUSIC_FREQS, and
    // record 11 takes the tail's first entry, MAIN_FREQS[11] = 250 Hz.
    std::vector<EqBand> table(records);
    for (std::size_t r = 0; r < records; ++r) {
        if (r == 0)
            table[r].freq = first;
        else if (r - 1 < bands.size())
            table[r].freq = bands[r - 1];
        else
            table[r].freq = tail[(r - 1 - bands.size()) % tail.size()];
    }
    return table;
}

// A one-entry tail, so every record behind the model bands of an output is 20000 Hz.
constexpr uint16_t LAST_20K[] = {20000};

} // namespace

Scene Scene::Factory()
{
    Scene scene;
    const InputChannel music{BandTable(50, MUSIC_FREQS, std::span(MAIN_FREQS).subspan(11), 12),
                             Compressor{1, 119, 140, 110, 20, 0}, NoiseGate{}, Energy{}};
    // 17 records: 50 Hz, the fifteen microphone bands, then MAIN_FREQS[16] = 800 Hz as the one
    // spare band.
    const InputChannel mic{BandTable(50, MIC_FREQS, std::span(MAIN_FREQS).subspan(16), 17),
                           Compressor{1, 119, 140, 110, 20, 0}, NoiseGate{}, Energy{}};
    // In InputIndex order: both music inputs share the music table and both microphones share the
    // microphone table.
    scene.inputs = {music, music, mic, mic};

    for (Effect &effect : scene.effects) {
        effect.eq[0].freq = 20;
        effect.eq[0].type = 5;
        // Records 1 to 3 take 400, 900 and 2700 Hz, between the 20 Hz and 20000 Hz filter records.
        for (int b = 0; b < 3; ++b)
            effect.eq[b + 1].freq = EFFECT_FREQS[b];
        effect.eq[4].freq = 20000;
        effect.eq[4].type = 4;
    }

    OutputChannel out;
    out.highPass = Crossover{0, 1, 20};
    out.lowPass = Crossover{0, 0, 20000};
    out.drc = Compressor{1, 145, 139, 110, 20, 0};
    // Every output starts from the same crossovers and compressor; only the band tables differ
    // below.
    scene.outputs.fill(out);
    // 33 records: 20 Hz, the 31 MAIN_FREQS entries, then 20000 Hz.
    scene.outputs[OUTPUT_MAIN_L].bands = BandTable(20, MAIN_FREQS, LAST_20K, 33);
    scene.outputs[OUTPUT_MAIN_R].bands = scene.outputs[OUTPUT_MAIN_L].bands;
    // Seven records: 20 Hz, the first five SMALL_FREQS entries (100 to 5000 Hz), then 20000 Hz.
    scene.outputs[OUTPUT_SUB].bands = BandTable(20, std::span(SMALL_FREQS).first(5), LAST_20K, 7);
    // Nine records: 20 Hz, all seven SMALL_FREQS entries, then 20000 Hz.
    scene.outputs[OUTPUT_OTG_L].bands = BandTable(20, SMALL_FREQS, LAST_20K, 9);
    scene.outputs[OUTPUT_OTG_R].bands = scene.outputs[OUTPUT_OTG_L].bands;

    // Rows follow MIC_MIX_ROWS: microphone 1 is {10, 0}, microphone 2 is {0, 10} and the effect
    // send is {10, 10}.
    scene.micMix = {{{10, 0}, {0, 10}, {10, 10}}};
    for (auto &row : scene.routeMix)
        row.fill(100);
    return scene;
}

std::array<Scene, SCENE_SLOTS> ProcessorState::FactoryScenes()
{
    std::array<Scene, SCENE_SLOTS> scenes;
    // Factory() runs once here, and each of the 16 slots gets a copy of its scene.
    scenes.fill(Scene::Factory());
    return scenes;
}

// Music and microphone codes map to input indices here and to master indices in MasterFromCode,
// which alone accepts the effect and direct codes.
std::optional<int> InputFromCode(uint8_t code)
{
    switch (code) {
    case CODE_MUSIC_L:
        return INPUT_MUSIC_L;
    case CODE_MUSIC_R:
        return INPUT_MUSIC_R;
    case CODE_MIC1:
        return INPUT_MIC1;
    case CODE_MIC2:
        return INPUT_MIC2;
    default:
        return std::nullopt;
    }
}

std::optional<int> OutputFromCode(uint8_t code)
{
    switch (code) {
    case CODE_OUT_L:
        return OUTPUT_MAIN_L;
    case CODE_OUT_R:
        return OUTPUT_MAIN_R;
    case CODE_SUB:
        return OUTPUT_SUB;
    case CODE_OTG_L:
        return OUTPUT_OTG_L;
    case CODE_OTG_R:
        return OUTPUT_OTG_R;
    default:
        return std::nullopt;
    }
}

std::optional<int> MasterFromCode(uint8_t code)
{
    switch (code) {
    case CODE_MUSIC_L:
        return MASTER_MUSIC_L;
    case CODE_MUSIC_R:
        return MASTER_MUSIC_R;
    case CODE_MIC1:
        return MASTER_MIC1;
    case CODE_MIC2:
        return MASTER_MIC2;
    case CODE_EFFECT:
        return MASTER_EFFECT;
    case CODE_DIRECT:
        return MASTER_DIRECT;
    default:
        return std::nullopt;
    }
}

// Inverse of InputFromCode; `input` must lie in 0..INPUT_COUNT-1, since the table is indexed
// without a check.
uint8_t InputCode(int input)
{
    static constexpr uint8_t CODES[INPUT_COUNT] = {CODE_MUSIC_L, CODE_MUSIC_R, CODE_MIC1,
                                                   CODE_MIC2};
    return CODES[input];
}

// Inverse of OutputFromCode; `output` must lie in 0..OUTPUT_COUNT-1, since the table is indexed
// without a check.
uint8_t OutputCode(int output)
{
    static constexpr uint8_t CODES[OUTPUT_COUNT] = {CODE_OUT_L, CODE_OUT_R, CODE_SUB, CODE_OTG_L,
                                                    CODE_OTG_R};
    return CODES[output];
}

} // namespace sim
