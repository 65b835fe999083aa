/*
 * Holds the current scene, the sixteen scene slots and a backup as flat images guarded by one
 * recursive lock, and offers whole-scene copies and 4-byte field access by byte offset. It also
 * builds, once, the table of the 1126 fields the scene archive carries, each with its byte offset
 * and the range the code gives that value. A loader can walk that table in order: read each stored
 * value with GetSceneField, pass it through LoadedArchiveValue and write the result with
 * SetSceneField. GetSceneField and SetSceneField take no lock, so a caller that touches the shared
 * stores holds a CSceneImageLock around them.
 */
#include "model/sceneimage.h"

#include "globaldefinelib/conversions.h"

#include <array>
#include <cassert>
#include <cstring>

SSceneImage g_sceneImage{};
SSceneImage g_scenes[SCENE_SLOT_COUNT]{};
SSceneImage g_sceneBackup{};

// A function-local static is built on the first call, with thread-safe initialisation, so the lock
// exists before its first user, even one that runs during another file's static initialisation.
std::recursive_mutex &SceneImageMutex()
{
    // guards g_sceneImage, g_scenes, g_sceneBackup and the link's send queue
    static std::recursive_mutex mutex;
    return mutex;
}

void CopySceneImage(SSceneImage &dst, const SSceneImage &src)
{
    CSceneImageLock lock;
    // memcpy on fully overlapping storage is undefined behaviour, so a copy of a scene onto itself
    // is skipped.
    if (&dst != &src)
        std::memcpy(&dst, &src, sizeof(SSceneImage));
}

std::int32_t GetSceneField(const SSceneImage &scene, std::size_t offset)
{
    // memcpy keeps the read clear of alignment and type-aliasing rules. The assert requires a
    // 4-aligned offset with four bytes left in the image; for example, 17792 is the last valid
    // offset of the 17796-byte image. Asserts vanish in release builds.
    assert(offset + sizeof(std::int32_t) <= sizeof(SSceneImage) && offset % 4 == 0);
    std::int32_t value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char *>(&scene) + offset, sizeof value);
    return value;
}

void SetSceneField(SSceneImage &scene, std::size_t offset, std::int32_t value)
{
    assert(offset + sizeof(std::int32_t) <= sizeof(SSceneImage) && offset % 4 == 0);
    std::memcpy(reinterpret_cast<unsigned char *>(&scene) + offset, &value, sizeof value);
}

namespace {

// Ranges in device encoding: what the model's setters and the pages give a field, or, for a
// field that only the processor fills, what its reply can carry.
struct SRange
{
    // Inclusive bounds, in the same device encoding the image stores.
    std::int32_t min;
    std::int32_t max;
    bool code = false; // see SArchivedField::code
};
constexpr SRange R_SWITCH{0, 1};
constexpr SRange R_BYTE{0, 255};
constexpr SRange R_S16{-32768, 32767};
constexpr SRange R_PERCENT{0, 100};
constexpr SRange R_BYTE_CODE{0, 255, true};
// A master holds a volume-table value 0..160 or, in dB mode, level (0..1000) + 1100.
constexpr SRange R_MASTER{0, 2100};
constexpr SRange R_FREQ{20, 20000};
// Computed at compile time from the gain conversion, so these bounds stay tied to its encoding.
constexpr SRange R_GAIN{EqGainToDevice(EQ_GAIN_INDEX_MIN), EqGainToDevice(EQ_GAIN_INDEX_MAX)};
constexpr SRange R_Q{40, 12800}; // Q index 4..1280
// Every code the band model takes: 0..5, 6 and 7 for the shelves, and 8.
constexpr SRange R_BAND_TYPE{0, 8, true};
constexpr SRange R_GATE_LEVEL{0, 80};    // -80..0 dB, held negated
constexpr SRange R_THRESHOLD{110, 1070}; // 110 - 10 x (-96..0 dB)
constexpr SRange R_RATIO{10, 1000};      // 1:1..100:1, times 10
constexpr SRange R_KNEE{0, 30};
constexpr SRange R_COMP_ATTACK{1, 3000};
constexpr SRange R_COMP_RELEASE{1, 5000};
constexpr SRange R_GATE_HOLD{0, 5000};
constexpr SRange R_GATE_TIME{0, 100};
constexpr SRange R_OUT_VOLUME{0, 2100}; // percent 0..100 or level + 1100
constexpr SRange R_OUT_DELAY{0, 300};
constexpr SRange R_PHASE_DEG{0, 180};
constexpr SRange R_ECHO_DELAY{0, 500}; // 0..380 ms, 0..500 on a processor with the delay lock

// Appends archive entries in call order into an array the caller owns; it keeps only a reference,
// so the array must outlive it.
class CFieldTableBuilder
{
public:
    explicit CFieldTableBuilder(std::array<SArchivedField, ARCHIVE_FIELDS_PER_SCENE> &table)
        : m_table(table)
    {
    }

    void Add(std::size_t offset, SRange range)
    {
        // An extra Add stops here in debug builds; too few Add calls are caught by the count check
        // at the end of BuildArchivedFields.
        assert(m_count < ARCHIVE_FIELDS_PER_SCENE);
        m_table[m_count++] = SArchivedField{offset, range.min, range.max, range.code};
    }

    // A band record as the archive carries it: lead, enable, gain, freq, q, type.
    void AddBand(std::size_t bandOffset)
    {
        // lead_copy, the record's first member, is not archived, so each band adds six entries.
        Add(bandOffset + offsetof(SEqBandRecord, lead), R_BYTE);
        Add(bandOffset + offsetof(SEqBandRecord, enable), R_SWITCH);
        Add(bandOffset + offsetof(SEqBandRecord, gain), R_GAIN);
        Add(bandOffset + offsetof(SEqBandRecord, freq), R_FREQ);
        Add(bandOffset + offsetof(SEqBandRecord, q), R_Q);
        Add(bandOffset + offsetof(SEqBandRecord, type), R_BAND_TYPE);
    }

    void AddBands(std::size_t firstBandOffset, int count)
    {
        // Band records sit back to back, 28 bytes apart, starting from record 0: band 2 of a list
        // at offset X lies at X + 56. A count of 12 adds 72 entries.
        for (int b = 0; b < count; ++b)
            AddBand(firstBandOffset + std::size_t(b) * sizeof(SEqBandRecord));
    }

    int Count() const { return m_count; }

private:
    std::array<SArchivedField, ARCHIVE_FIELDS_PER_SCENE> &m_table;
    int m_count = 0;
};

// The order of these calls is the order of values in the file. Moving, adding or dropping one
// shifts every later value onto another field and breaks the 1126 count that the archive sizes
// rest on.
std::array<SArchivedField, ARCHIVE_FIELDS_PER_SCENE> BuildArchivedFields()
{
    std::array<SArchivedField, ARCHIVE_FIELDS_PER_SCENE> table{};
    CFieldTableBuilder t(table);

    // Each offset is absolute within SSceneImage: the record's offset plus the member's offset
    // inside that record.
    constexpr std::size_t H = offsetof(SSceneImage, header);
    t.Add(H + offsetof(SSceneHeader, music_volume), R_MASTER);
    t.Add(H + offsetof(SSceneHeader, mic1_volume), R_MASTER);
    t.Add(H + offsetof(SSceneHeader, mic2_volume), R_MASTER);
    t.Add(H + offsetof(SSceneHeader, eff_volume), R_MASTER);
    t.Add(H + offsetof(SSceneHeader, dir_volume), R_MASTER);
    t.Add(H + offsetof(SSceneHeader, ffs_switch), R_SWITCH);
    t.Add(H + offsetof(SSceneHeader, ffs_gain), R_BYTE);
    t.Add(H + offsetof(SSceneHeader, ffs_fc), R_BYTE_CODE);
    t.Add(H + offsetof(SSceneHeader, ffs_phase), R_BYTE);
    // Codes with a narrow range: a 4 for the mode or a 10 for the source loads as the factory
    // value rather than being clamped.
    t.Add(H + offsetof(SSceneHeader, ffs_level), SRange{0, 3, true});
    t.Add(H + offsetof(SSceneHeader, music_source), SRange{0, 9, true});
    t.Add(H + offsetof(SSceneHeader, device_mode), R_BYTE_CODE);
    t.Add(H + offsetof(SSceneHeader, voc_switch), R_BYTE);
    t.Add(H + offsetof(SSceneHeader, voc_val), R_BYTE);

    // Only records 0..3 are archived. Records 0 and 1 each add 72 band entries plus 13 others; the
    // microphones each add 102 plus 15.
    for (int n = 0; n < SCANNED_INPUTS; ++n) {
        const std::size_t in =
            offsetof(SSceneImage, in) + std::size_t(n) * sizeof(SInChannelRecord);
        t.AddBands(in + offsetof(SInChannelRecord, bands), IN_CHANNEL_LAYOUT[n].bandRecords);
        t.Add(in + offsetof(SInChannelRecord, noise_switch), R_SWITCH);
        t.Add(in + offsetof(SInChannelRecord, noise_hold_time), R_GATE_HOLD);
        t.Add(in + offsetof(SInChannelRecord, noise_attack_time), R_GATE_TIME);
        t.Add(in + offsetof(SInChannelRecord, noise_release_time), R_GATE_TIME);
        t.Add(in + offsetof(SInChannelRecord, start_gate), R_GATE_LEVEL);
        t.Add(in + offsetof(SInChannelRecord, end_gate), R_GATE_LEVEL);
        t.Add(in + offsetof(SInChannelRecord, drc_switch), R_SWITCH);
        t.Add(in + offsetof(SInChannelRecord, drc_attack_time), R_COMP_ATTACK);
        t.Add(in + offsetof(SInChannelRecord, drc_release_time), R_COMP_RELEASE);
        t.Add(in + offsetof(SInChannelRecord, drc_threshold), R_THRESHOLD);
        t.Add(in + offsetof(SInChannelRecord, drc_ratio), R_RATIO);
        t.Add(in + offsetof(SInChannelRecord, drc_knee), R_KNEE);
        // mic_eff_volume and mic_dir_volume are archived only for the microphone records 2 and 3.
        if (n >= 2) {
            t.Add(in + offsetof(SInChannelRecord, mic_eff_volume), R_PERCENT);
            t.Add(in + offsetof(SInChannelRecord, mic_dir_volume), R_PERCENT);
        }
        t.Add(in + offsetof(SInChannelRecord, eq_enable), R_SWITCH);
    }

    // Echo and reverb entries interleave in file order, which differs from the member order of
    // either struct.
    constexpr std::size_t E = offsetof(SSceneImage, echo);
    constexpr std::size_t V = offsetof(SSceneImage, reverb);
    t.AddBands(E + offsetof(SEchoRecord, bands), EFFECT_BAND_RECORDS);
    t.AddBands(V + offsetof(SReverbRecord, bands), EFFECT_BAND_RECORDS);
    t.Add(V + offsetof(SReverbRecord, damp), R_PERCENT);
    t.Add(V + offsetof(SReverbRecord, roomsize), R_PERCENT);
    t.Add(V + offsetof(SReverbRecord, width), R_PERCENT);
    t.Add(V + offsetof(SReverbRecord, dir_volume), R_PERCENT);
    t.Add(V + offsetof(SReverbRecord, wet_volume), R_PERCENT);
    t.Add(V + offsetof(SReverbRecord, predelay), SRange{0, 50});
    t.Add(E + offsetof(SEchoRecord, predelay), R_S16);
    t.Add(E + offsetof(SEchoRecord, delay), R_ECHO_DELAY);
    t.Add(E + offsetof(SEchoRecord, predelay_r_pct), R_BYTE);
    t.Add(E + offsetof(SEchoRecord, delay_r_pct), R_BYTE);
    t.Add(E + offsetof(SEchoRecord, decay_repeat), SRange{0, 90});
    t.Add(E + offsetof(SEchoRecord, dry_volume), R_PERCENT);
    t.Add(E + offsetof(SEchoRecord, wet_volume), R_PERCENT);
    t.Add(E + offsetof(SEchoRecord, lr_volume), R_PERCENT);
    t.Add(V + offsetof(SReverbRecord, lr_volume), R_PERCENT);

    for (int n = 0; n < SCANNED_OUTPUTS; ++n) {
        const std::size_t out =
            offsetof(SSceneImage, out) + std::size_t(n) * sizeof(SOutChannelRecord);
        t.AddBands(out + offsetof(SOutChannelRecord, bands), OUT_CHANNEL_LAYOUT[n].bandRecords);
        // Main left, main right and sub (outputs 0..2) each carry these 19 extra entries; the two
        // OTG outputs archive only their bands and the six route levels.
        if (OUT_CHANNEL_LAYOUT[n].crossovers) {
            const std::size_t x = out + offsetof(SOutChannelRecord, xover);
            t.Add(out + offsetof(SOutChannelRecord, delay_time), R_OUT_DELAY);
            t.Add(out + offsetof(SOutChannelRecord, energy_switch), R_BYTE);
            t.Add(out + offsetof(SOutChannelRecord, energy_time), R_S16);
            t.Add(x + offsetof(SXoverRecord, hp_switch), R_SWITCH);
            t.Add(x + offsetof(SXoverRecord, hp_code), R_BYTE_CODE);
            t.Add(x + offsetof(SXoverRecord, hp_freq), R_FREQ);
            t.Add(x + offsetof(SXoverRecord, lp_switch), R_SWITCH);
            t.Add(x + offsetof(SXoverRecord, lp_code), R_BYTE_CODE);
            t.Add(x + offsetof(SXoverRecord, lp_freq), R_FREQ);
            t.Add(out + offsetof(SOutChannelRecord, phase_switch), R_SWITCH);
            t.Add(out + offsetof(SOutChannelRecord, phase_param), R_PHASE_DEG);
            t.Add(out + offsetof(SOutChannelRecord, drc_switch), R_SWITCH);
            t.Add(out + offsetof(SOutChannelRecord, drc_attack_time), R_COMP_ATTACK);
            t.Add(out + offsetof(SOutChannelRecord, drc_release_time), R_COMP_RELEASE);
            t.Add(out + offsetof(SOutChannelRecord, drc_threshold), R_THRESHOLD);
            t.Add(out + offsetof(SOutChannelRecord, drc_ratio), R_RATIO);
            t.Add(out + offsetof(SOutChannelRecord, drc_knee), R_KNEE);
            t.Add(out + offsetof(SOutChannelRecord, volume), R_OUT_VOLUME);
            t.Add(out + offsetof(SOutChannelRecord, mute), R_SWITCH);
        }
        t.Add(out + offsetof(SOutChannelRecord, routel_dir_volume), R_PERCENT);
        t.Add(out + offsetof(SOutChannelRecord, effl_volume), R_PERCENT);
        t.Add(out + offsetof(SOutChannelRecord, effr_volume), R_PERCENT);
        t.Add(out + offsetof(SOutChannelRecord, musicl_volume), R_PERCENT);
        t.Add(out + offsetof(SOutChannelRecord, musicr_volume), R_PERCENT);
        t.Add(out + offsetof(SOutChannelRecord, routel_dir2_volume), R_PERCENT);
    }

    // Worked count: 14 header + 404 input (85 × 2 + 117 × 2) + 75 effect (60 band + 15) + 633
    // output (223 × 2 + 67 + 60 × 2) = 1126.
    assert(t.Count() == ARCHIVE_FIELDS_PER_SCENE);
    return table;
}

} // namespace

// Built once on the first call, with thread-safe static initialisation; the pointer addresses 1126
// entries and stays valid for the whole run.
const SArchivedField *ArchivedFields()
{
    static const std::array<SArchivedField, ARCHIVE_FIELDS_PER_SCENE> table = BuildArchivedFields();
    return table.data();
}

// For a percent field 0..100, 130 on file loads as 100 and -5 as 0; for a band type field 0..8, a
// 9 loads as the factory value, which is returned unchecked.
std::int32_t LoadedArchiveValue(const SArchivedField &field, std::int32_t onFile,
                                std::int32_t factory)
{
    if (onFile >= field.min && onFile <= field.max)
        return onFile;
    if (field.code)
        return factory;
    return onFile < field.min ? field.min : field.max;
}
