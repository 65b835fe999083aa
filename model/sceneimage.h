#pragma once

// One scene of the processor as a flat image of signed 32-bit device values, in the
// processor's own encodings. The image is the meeting point of the model's setters, the
// model's loaders, the link's reply decoder, the text preset and the scene archive.

#include <cstddef>
#include <cstdint>
#include <mutex>

constexpr int SCENE_SLOT_COUNT = 16; // scenes 1..16 in slots 0..15
/// Scenes 1..6 hold the factory settings: they are saved only with the factory-settings
/// permission.
constexpr int LOCKED_SCENE_COUNT = 6;
/// Whether scene `scene` may be saved; 0 (no scene chosen yet) only with the permission.
constexpr bool SaveEnabledFor(int scene, bool unlocked)
{
    return unlocked || scene > LOCKED_SCENE_COUNT;
}
/// The scenes that may be saved, bit n - 1 for scene n.
constexpr std::uint16_t SaveableSceneSlots(bool unlocked)
{
    std::uint16_t mask = 0;
    for (int scene = 1; scene <= SCENE_SLOT_COUNT; ++scene) {
        if (SaveEnabledFor(scene, unlocked))
            mask = std::uint16_t(mask | 1u << (scene - 1));
    }
    return mask;
}
constexpr int SCENE_BAND_RECORDS = 33; // band records of one channel table
constexpr int EFFECT_BAND_RECORDS = 5; // 0 high-pass, 1..3 PEQ, 4 low-pass
constexpr int SCENE_IN_RECORDS = 8;    // indexed by EInputChannel
constexpr int SCENE_OUT_RECORDS = 8;   // indexed by EOutputChannel

// Processor band type codes.
constexpr std::int32_t EQ_CODE_PEAK = 0;
constexpr std::int32_t EQ_CODE_LOW_SHELF = 6;
constexpr std::int32_t EQ_CODE_HIGH_SHELF = 7;

// One band of an EQ table on the processor. Band b of a model band list lives in record b + 1.
struct SEqBandRecord
{
    std::int32_t lead_copy; // copy of lead; written only by the reply decoder
    std::int32_t lead;      // first byte of the processor's band record; 1 in every band sent
    std::int32_t enable;    // 0/1
    std::int32_t gain;      // 25600 + 100 x dB, -24..+12 dB (EqGainToDevice)
    std::int32_t freq;      // Hz, 20..20000
    std::int32_t q;         // Q x 100 (40..12800)
    std::int32_t type;      // EQ_CODE_PEAK, EQ_CODE_LOW_SHELF, EQ_CODE_HIGH_SHELF
};

struct SSceneHeader
{
    std::int32_t reserved0;
    std::int32_t reserved1;
    std::int32_t reserved2;
    std::int32_t device_mode;           // D4 device mode value
    std::int32_t btl_mode;              // 0 normal, 6 outputs 1+2 bridged, 5 outputs 3+2 bridged
    std::int32_t temp_limit;            // degrees Celsius, 84 down to 78
    std::int32_t vbass_sw;              // 0/1
    std::int32_t vbass_lowcutoff_freq;  // Hz, 20..300
    std::int32_t vbass_highcutoff_freq; // Hz, 20..300
    std::int32_t vbass_intensity;       // percent, 0..200
    std::int32_t vbass_pregain;         // dB + 100 (28..118)
    // Masters: the processor's value, a volume-table value 0..160 or, in dB mode, level + 1100.
    std::int32_t music_volume;
    std::int32_t music_volume_r; // not in the scene archive
    std::int32_t mic1_volume;
    std::int32_t mic2_volume;
    std::int32_t eff_volume;
    std::int32_t dir_volume;
    std::int32_t music_source; // 0..9
    std::int32_t voc_switch;
    std::int32_t voc_val;
    std::int32_t ffs_switch; // feedback suppression 0/1
    std::int32_t ffs_gain;
    std::int32_t ffs_fc; // frequency code (200, 170/70, 140/40, 110/10)
    std::int32_t ffs_phase;
    std::int32_t ffs_level;       // feedback control mode 0..3
    std::int32_t volume_limit[8]; // music, mic, effect, direct: start and end each
    std::int32_t mcu_version;     // MCU firmware version x 100
    std::int32_t loudness;        // 255: the processor has no loudness
    std::int32_t bass_enhance;    // 255: the processor has no bass enhance
    std::int32_t device_scene;    // scene active on the processor
    std::int32_t vbass_flag;      // 1 when the processor answered the virtual-bass read
};

struct SInChannelRecord
{
    std::int32_t mute;
    std::int32_t reserved1;
    std::int32_t volume; // level + 1100
    std::int32_t phase_switch;
    std::int32_t phase_param; // degrees, 0 or 180
    std::int32_t delay_switch;
    std::int32_t delay_time;
    std::int32_t noise_switch;       // gate on 0/1
    std::int32_t noise_hold_time;    // ms
    std::int32_t noise_attack_time;  // ms
    std::int32_t noise_release_time; // ms
    std::int32_t start_gate;         // positive dB below 0 (40 = -40 dB)
    std::int32_t end_gate;
    std::int32_t drc_switch;       // compressor on 0/1
    std::int32_t drc_attack_time;  // ms
    std::int32_t drc_release_time; // ms
    std::int32_t drc_threshold;    // 110 - 10 x threshold dB (110..1070)
    std::int32_t drc_ratio;        // ratio x 10
    std::int32_t drc_knee;
    std::int32_t energy_switch;
    std::int32_t energy_time;
    std::int32_t reserved2[5];
    std::int32_t mic_eff_volume; // microphones only (records 2, 3)
    std::int32_t mic_dir_volume;
    char name[16];
    std::int32_t spare;
    std::int32_t eq_enable;
    SEqBandRecord bands[SCENE_BAND_RECORDS];
};

// The two crossover sections of an output.
struct SXoverRecord
{
    std::int32_t hp_switch;
    std::int32_t hp_code; // 1 + 16 x family + 2 x slope
    std::int32_t hp_freq; // Hz
    std::int32_t hp_gain; // 0.01 dB
    std::int32_t lp_switch;
    std::int32_t lp_code; // 16 x family + 2 x slope
    std::int32_t lp_freq; // Hz
    std::int32_t lp_gain; // 0.01 dB
};

struct SOutChannelRecord
{
    std::int32_t mute;
    std::int32_t reserved1;
    std::int32_t volume; // dB mode: level + 1100 (0..1000, 900 = 0 dB); else 0..100 %
    std::int32_t phase_switch;
    std::int32_t phase_param; // degrees, 0 or 180
    std::int32_t delay_switch;
    std::int32_t delay_time; // 0.1 ms, 0..300
    SXoverRecord xover;
    std::int32_t drc_switch;
    std::int32_t drc_attack_time;
    std::int32_t drc_release_time;
    std::int32_t drc_threshold; // as on the input record
    std::int32_t drc_ratio;
    std::int32_t drc_knee;
    std::int32_t energy_switch;
    std::int32_t energy_time;
    std::int32_t mix_source[8];     // 0 or 100
    std::int32_t routel_dir_volume; // route levels 0..100
    std::int32_t routel_dir2_volume;
    std::int32_t effl_volume;
    std::int32_t effr_volume;
    std::int32_t musicl_volume;
    std::int32_t musicr_volume;
    char name[16];
    std::int32_t spare;
    std::int32_t spare2;
    std::int32_t eq_enable;
    SEqBandRecord bands[SCENE_BAND_RECORDS];
};

struct SEchoRecord
{
    std::int32_t lr_volume;    // 0..100
    std::int32_t delay;        // ms
    std::int32_t decay_repeat; // percent
    std::int32_t hp_freq;      // Hz, as the model last set it
    std::int32_t lp_freq;      // Hz, as the model last set it
    std::int32_t wet_volume;
    std::int32_t dry_volume;
    std::int32_t extra;
    std::int32_t predelay;
    std::int32_t predelay_r_pct;
    std::int32_t delay_r_pct;
    SEqBandRecord bands[EFFECT_BAND_RECORDS];
};

struct SReverbRecord
{
    std::int32_t lr_volume;
    std::int32_t roomsize;
    std::int32_t width;
    std::int32_t predelay; // ms 0..50
    std::int32_t dir_volume;
    std::int32_t damp; // the effect page's wet/dry ratio
    std::int32_t hp_freq;
    std::int32_t lp_freq;
    std::int32_t reserved8;
    std::int32_t wet_volume;
    SEqBandRecord bands[EFFECT_BAND_RECORDS];
};

struct SSceneImage
{
    SSceneHeader header;
    SInChannelRecord in[SCENE_IN_RECORDS];
    SOutChannelRecord out[SCENE_OUT_RECORDS];
    SEchoRecord echo;
    SReverbRecord reverb;
};

// The processor's layout, byte for byte.
static_assert(sizeof(SEqBandRecord) == 28);
static_assert(offsetof(SEqBandRecord, type) == 0x18);
static_assert(sizeof(SSceneHeader) == 152);
static_assert(offsetof(SSceneHeader, vbass_pregain) == 0x28);
static_assert(offsetof(SSceneHeader, music_volume) == 0x2C);
static_assert(offsetof(SSceneHeader, dir_volume) == 0x40);
static_assert(offsetof(SSceneHeader, ffs_level) == 0x60);
static_assert(offsetof(SSceneHeader, volume_limit) == 0x64);
static_assert(offsetof(SSceneHeader, mcu_version) == 0x84);
static_assert(offsetof(SSceneHeader, vbass_flag) == 0x94);
static_assert(sizeof(SInChannelRecord) == 1060);
static_assert(offsetof(SInChannelRecord, drc_threshold) == 0x40);
static_assert(offsetof(SInChannelRecord, reserved2) == 0x54);
static_assert(offsetof(SInChannelRecord, mic_eff_volume) == 0x68);
static_assert(offsetof(SInChannelRecord, name) == 0x70);
static_assert(offsetof(SInChannelRecord, spare) == 0x80);
static_assert(offsetof(SInChannelRecord, eq_enable) == 0x84);
static_assert(offsetof(SInChannelRecord, bands) == 0x88);
static_assert(sizeof(SXoverRecord) == 32);
static_assert(sizeof(SOutChannelRecord) == 1100);
static_assert(offsetof(SOutChannelRecord, xover) == 0x1C);
static_assert(offsetof(SOutChannelRecord, drc_switch) == 0x3C);
static_assert(offsetof(SOutChannelRecord, energy_time) == 0x58);
static_assert(offsetof(SOutChannelRecord, mix_source) == 0x5C);
static_assert(offsetof(SOutChannelRecord, routel_dir_volume) == 0x7C);
static_assert(offsetof(SOutChannelRecord, musicr_volume) == 0x90);
static_assert(offsetof(SOutChannelRecord, name) == 0x94);
static_assert(offsetof(SOutChannelRecord, spare) == 0xA4);
static_assert(offsetof(SOutChannelRecord, eq_enable) == 0xAC);
static_assert(offsetof(SOutChannelRecord, bands) == 0xB0);
static_assert(sizeof(SEchoRecord) == 184);
static_assert(offsetof(SEchoRecord, delay_r_pct) == 0x28);
static_assert(offsetof(SEchoRecord, bands) == 0x2C);
static_assert(sizeof(SReverbRecord) == 180);
static_assert(offsetof(SReverbRecord, wet_volume) == 0x24);
static_assert(offsetof(SReverbRecord, bands) == 0x28);
static_assert(offsetof(SSceneImage, in) == 0x0098);
static_assert(offsetof(SSceneImage, out) == 0x21B8);
static_assert(offsetof(SSceneImage, echo) == 0x4418);
static_assert(offsetof(SSceneImage, reverb) == 0x44D0);
static_assert(sizeof(SSceneImage) == 17796);

// ---- The processor's channels: one layout row per channel record of the image ----

/// What one input or output channel has on the processor and in the model. The model, the
/// image, the frame builders, the change scan and the pages take every band count and the
/// presence of the crossovers from here.
struct SChannelLayout
{
    int bandRecords = 0;     // band records the processor reports and the archive keeps; 0: idle
    int modelBands = 0;      // filters of the model's band list, crossover sections included
    bool crossovers = false; // the list ends in a high-pass and a low-pass section, and the
                             // channel has phase, delay and compressor blocks of its own
    int imageBandsFrom = 0;  // the builders send the bands from this one on as the image holds
                             // them (the speaker bands of the inputs among them)
    int enableRecords = 0;   // band records 1..N whose enables decide the channel's EQ enable
};

/// imageBandsFrom of a channel whose every band goes from the model.
constexpr int NO_IMAGE_BANDS = SCENE_BAND_RECORDS;

inline constexpr SChannelLayout IN_CHANNEL_LAYOUT[SCENE_IN_RECORDS] = {
    {12, 10, false, 7, 7},   // music left
    {12, 10, false, 7, 7},   // music right, loaded as a copy of music left
    {17, 15, false, 12, 12}, // microphone 1
    {17, 15, false, 12, 12}, // microphone 2
    {},
    {},
    {},
    {},
};
inline constexpr SChannelLayout OUT_CHANNEL_LAYOUT[SCENE_OUT_RECORDS] = {
    {33, 12, true, 10, 31},           // main left: the enable looks past its ten PEQ bands
    {33, 12, true, 10, 31},           // main right
    {7, 7, true, 5, 5},               // sub
    {9, 7, false, NO_IMAGE_BANDS, 7}, // OTG left
    {9, 7, false, NO_IMAGE_BANDS, 7}, // OTG right, loaded as a copy of OTG left
    {0, 7, false, NO_IMAGE_BANDS, 0}, // idle, with bands the model never loads
    {0, 7, false, NO_IMAGE_BANDS, 0},
    {0, 7, false, NO_IMAGE_BANDS, 0},
};

/// The channels the processor has: records 0..3 of the inputs and 0..4 of the outputs. The
/// change scan walks these; the records behind them are idle.
constexpr int SCANNED_INPUTS = 4;
constexpr int SCANNED_OUTPUTS = 5;

inline constexpr SChannelLayout IDLE_CHANNEL{};

/// The row of input or output record `channel`; an idle row for an index outside the image.
constexpr const SChannelLayout &InputLayout(int channel)
{
    return channel >= 0 && channel < SCENE_IN_RECORDS ? IN_CHANNEL_LAYOUT[channel] : IDLE_CHANNEL;
}
constexpr const SChannelLayout &OutputLayout(int channel)
{
    return channel >= 0 && channel < SCENE_OUT_RECORDS ? OUT_CHANNEL_LAYOUT[channel] : IDLE_CHANNEL;
}

extern SSceneImage g_sceneImage;               // the current scene
extern SSceneImage g_scenes[SCENE_SLOT_COUNT]; // slot n - 1 holds scene n
extern SSceneImage g_sceneBackup;              // saved by the link around all-scenes transfers

/// The image lock. It guards g_sceneImage, g_scenes, g_sceneBackup and the link's send queue
/// and receive state, so a handled reply and a queue operation never interleave. Recursive, so
/// a whole-scene operation may call setters that take it again. Take it only through
/// CSceneImageLock: every mirror write of a model setter goes through WriteSceneField or holds
/// one; each whole-scene copy uses CopySceneImage; each LoadFromScene and each decoded reply of
/// the link's reader thread holds one for its whole unit.
std::recursive_mutex &SceneImageMutex();

/// Holds the image lock for one unit of reads or writes of what it guards (RAII).
class CSceneImageLock
{
public:
    CSceneImageLock()
        : m_lock(SceneImageMutex())
    {
    }
    CSceneImageLock(const CSceneImageLock &) = delete;
    CSceneImageLock &operator=(const CSceneImageLock &) = delete;

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

/// Mirror write of one device value into a field of a scene store, under the image lock.
/// The model's setters use this for every field they mirror:
///     WriteSceneField(g_sceneImage.in[ch].drc_ratio, ratio * 10);
inline void WriteSceneField(std::int32_t &field, std::int32_t deviceValue)
{
    CSceneImageLock lock;
    field = deviceValue;
}

/// The common setter of the model's classes: stores the value, raises its change flag and
/// mirrors the device value into the image field under the image lock.
inline void StoreAndMirror(int &member, int &changed, std::int32_t &field, int value,
                           int deviceValue)
{
    member = value;
    changed = 1;
    WriteSceneField(field, deviceValue);
}

/// Copies one whole scene (17796 bytes, nothing else) under the image lock.
void CopySceneImage(SSceneImage &dst, const SSceneImage &src);

/// Number of int32 fields of one slot carried by the scene archive, and its bytes on file.
constexpr int ARCHIVE_FIELDS_PER_SCENE = 1126;
constexpr int ARCHIVE_BYTES_PER_SCENE = ARCHIVE_FIELDS_PER_SCENE * 4;
constexpr int ARCHIVE_BYTES = ARCHIVE_BYTES_PER_SCENE * SCENE_SLOT_COUNT; // 72064

/// One field that the scene archive carries: its byte offset within SSceneImage and the range
/// of values that the model and the pages give it (or, for a field that only the processor
/// fills, that its reply can carry).
struct SArchivedField
{
    std::size_t offset;
    std::int32_t min;
    std::int32_t max;
    /// The field holds a code (band type, source, mode): a neighbouring value means something
    /// else, so a value outside the range is no nearly-right value to clamp to.
    bool code = false;
};

/// The 1126 archived fields of one slot, in file order.
const SArchivedField *ArchivedFields();

/// The value an archive load gives a field for which the file holds `onFile`: kept when in
/// range; outside, a code takes `factory` (the field's value in the factory image) and any
/// other value the nearest end of the range.
std::int32_t LoadedArchiveValue(const SArchivedField &field, std::int32_t onFile,
                                std::int32_t factory);

/// Reads and writes the field at an archived offset of a scene.
std::int32_t GetSceneField(const SSceneImage &scene, std::size_t offset);
void SetSceneField(SSceneImage &scene, std::size_t offset, std::int32_t value);
