/*
 * Converts a scene image to and from a sectioned text preset. A static layout table lists each
 * section header and its entries: blank lines, comments, blocks of EQ rows, and formatted value
 * lines whose values are tied to byte offsets in the image and to a kind that says how they are
 * converted. BuildPresetText walks the table to write text, and PresetTextToFileBytes encodes it
 * as UTF-16 little-endian. ReadTextLines and SplitTextLines decode such bytes into non-empty
 * lines. ParsePresetText then finds each section's header and reads values by their position after
 * it, clamping each value into its range and counting skipped and clamped items.
 */
#include "app/presettext.h"

#include "globaldefinelib/conversions.h"
#include "globaldefinelib/volumesteps.h"
#include "model/audiochannel.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/mastervolume.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace {

using Offset = std::size_t;

// ---- Where each value of the file lives in the scene image ----

Offset HeaderField(Offset member)
{
    return offsetof(SSceneImage, header) + member;
}
Offset InField(int channel, Offset member)
{
    // A channel's record starts channel × record size past the array's start, so channel 2 begins
    // two whole records in.
    return offsetof(SSceneImage, in) + std::size_t(channel) * sizeof(SInChannelRecord) + member;
}
Offset OutField(int channel, Offset member)
{
    return offsetof(SSceneImage, out) + std::size_t(channel) * sizeof(SOutChannelRecord) + member;
}
Offset XoverField(int channel, Offset member)
{
    // The crossover is a sub-record of the output record, so its member offset is nested inside
    // that record's offset.
    return OutField(channel, offsetof(SOutChannelRecord, xover) + member);
}
Offset EchoField(Offset member)
{
    return offsetof(SSceneImage, echo) + member;
}
Offset ReverbField(Offset member)
{
    return offsetof(SSceneImage, reverb) + member;
}

// ---- How a value is written and read ----

enum class EFieldKind {
    Plain,     // the image's value, stored back as read
    Zero,      // a constant 0 on writing; not read
    WriteOnly, // the image's value on writing; not read
    Threshold, // image 110 - 10 x dB, file -10 x dB
    EchoWet,   // written as 100 when above 100
    Master,    // image: the processor's value; file: a step 0..64 (the level in dB mode)
};

// One value of a line: where it lives in the image and how it is converted. master is read only
// for the Master kind.
struct SField
{
    EFieldKind kind;
    Offset offset = 0;
    int master = 0; // EMasterVolume of a Master field
};

SField Plain(Offset offset)
{
    return {EFieldKind::Plain, offset};
}
SField Threshold(Offset offset)
{
    return {EFieldKind::Threshold, offset};
}
/// The header field of master `master`.
SField Master(int master)
{
    // A default header only serves to turn the member pointer into a byte offset: the member's
    // address minus the header's address.
    static const SSceneHeader header{};
    const auto *field = reinterpret_cast<const char *>(&(header.*MASTER_VOLUMES[master].field));
    return {EFieldKind::Master,
            HeaderField(Offset(field - reinterpret_cast<const char *>(&header))), master};
}

// These limits clamp EQ values both on writing and on reading, so a written file always holds
// in-range EQ values.
constexpr int EQ_FREQ_MIN = 20;
constexpr int EQ_FREQ_MAX = 20000;
constexpr int EQ_Q_MIN = 40;
constexpr int EQ_Q_MAX = 12800;
constexpr int EQ_TYPE_MAX = 7;
constexpr int ECHO_WET_WRITTEN_MAX = 100;
// The reader's feedback frequency codes for levels 0..3 (not those of the model's setter).
constexpr std::int32_t FFS_FC_BY_LEVEL[] = {200, 70, 30, 10};

// ---- The file's layout ----

/// A block of EQ rows over consecutive band records. Rows 0 and rows - 1 carry a comment
/// with their row number; rows noUseFrom..noUseTo carry "///(no uses)".
struct SEqBlock
{
    // Row r's band record sits at firstBand + r × sizeof(SEqBandRecord).
    Offset firstBand;
    int rows;
    const char *firstComment; // text before "eq%d" in the comment of row 0
    const char *lastComment;  // the same for the last row
    // The defaults -1..-2 form an empty range, so no row is marked "(no uses)" unless a block sets
    // them.
    int noUseFrom = -1;
    int noUseTo = -2;
};

enum class EEntryKind { Blank, Comment, EqRows, Line };

struct SEntry
{
    EEntryKind kind;
    const char *text = nullptr;   // Comment: the line; Line: the format, one "%d" per field
    std::vector<SField> fields{}; // Line
    SEqBlock eq{};                // EqRows
    bool read = true;             // Line: the reader takes it
    bool vbass = false;           // written only while vbass_flag is 0; never reported missing
    bool setsFfsFc = false;       // after storing, ffs_fc follows the stored level
};

struct SSection
{
    const char *header;
    // Writes an empty line before the header. The reader never sees it, because empty lines are
    // dropped when the file is split.
    bool blankBefore;
    std::vector<SEntry> entries;
};

SEntry Blank()
{
    return {EEntryKind::Blank};
}
SEntry Comment(const char *text)
{
    return {EEntryKind::Comment, text};
}
SEntry Rows(SEqBlock block)
{
    SEntry e{EEntryKind::EqRows};
    e.eq = block;
    return e;
}
// The number of fields must match the number of "%d" in the format: AppendLine takes them in order
// through at(), which throws when they run out.
SEntry Line(const char *format, std::vector<SField> fields)
{
    return {EEntryKind::Line, format, std::move(fields)};
}

const char *const NOISE_FORMAT =
    "%d,%d,%d,%d,%d,%d,///noise_switch,hold_time,attack_time,release_time,start_gate,end_gate";
const char *const DRC_FORMAT =
    "%d,%d,%d,%d,%d,%d,///drc_switch,attack_time,release_time,threshold,ratio,knee(Precision "
    "Loss Parameter:threshold[0-563/10=-56dB],ratio[0x0c/10=1 1(OFF)])";
const char *const DRC_NO_USE_FORMAT =
    "%d,%d,%d,%d,%d,%d,///(no uses)drc_switch,attack_time,release_time,threshold,ratio,knee("
    "Precision Loss Parameter:threshold[0-563/10=-56dB],ratio[0x0c/10=1 1(OFF)])";
const char *const ENERGY_FORMAT = "%d,%d,///(no uses)energy_switch,time";
const char *const VOLUME_MUTE_FORMAT = "%d,%d,///volume,mute";
const char *const ROUTE_FORMAT =
    "%d,%d,%d,%d,%d, ///routel_dir_volume,effl_volume,effr_volume,musicl_volume,musicr_volume";
const char *const ROUTE2_FORMAT = "%d ///routel_dir2_volume";

std::vector<SField> NoiseFields(int ch)
{
    return {Plain(InField(ch, offsetof(SInChannelRecord, noise_switch))),
            Plain(InField(ch, offsetof(SInChannelRecord, noise_hold_time))),
            Plain(InField(ch, offsetof(SInChannelRecord, noise_attack_time))),
            Plain(InField(ch, offsetof(SInChannelRecord, noise_release_time))),
            Plain(InField(ch, offsetof(SInChannelRecord, start_gate))),
            Plain(InField(ch, offsetof(SInChannelRecord, end_gate)))};
}

// The record-offset function is passed in so that the same field list serves input and output
// records; only the threshold gets the dB conversion.
template <class TRecord> std::vector<SField> DrcFields(Offset (*field)(int, Offset), int ch)
{
    return {Plain(field(ch, offsetof(TRecord, drc_switch))),
            Plain(field(ch, offsetof(TRecord, drc_attack_time))),
            Plain(field(ch, offsetof(TRecord, drc_release_time))),
            Threshold(field(ch, offsetof(TRecord, drc_threshold))),
            Plain(field(ch, offsetof(TRecord, drc_ratio))),
            Plain(field(ch, offsetof(TRecord, drc_knee)))};
}

std::vector<SField> InEnergyFields(int ch)
{
    return {Plain(InField(ch, offsetof(SInChannelRecord, energy_switch))),
            Plain(InField(ch, offsetof(SInChannelRecord, energy_time)))};
}

SEqBlock InputRows(int ch, int rows, int noUseFrom)
{
    return {InField(ch, offsetof(SInChannelRecord, bands)),
            rows,
            "(no uses)",
            "(no uses)",
            noUseFrom,
            rows - 2};
}

std::vector<SEntry> RouteLines(int ch)
{
    return {Line(ROUTE_FORMAT, {Plain(OutField(ch, offsetof(SOutChannelRecord, routel_dir_volume))),
                                Plain(OutField(ch, offsetof(SOutChannelRecord, effl_volume))),
                                Plain(OutField(ch, offsetof(SOutChannelRecord, effr_volume))),
                                Plain(OutField(ch, offsetof(SOutChannelRecord, musicl_volume))),
                                Plain(OutField(ch, offsetof(SOutChannelRecord, musicr_volume)))}),
            Line(ROUTE2_FORMAT,
                 {Plain(OutField(ch, offsetof(SOutChannelRecord, routel_dir2_volume)))})};
}

SEntry VolumeMuteLine(int ch)
{
    return Line(VOLUME_MUTE_FORMAT, {Plain(OutField(ch, offsetof(SOutChannelRecord, volume))),
                                     Plain(OutField(ch, offsetof(SOutChannelRecord, mute)))});
}

/// The layout shared by the two main outputs and the sub output.
SSection OutputSection(const char *header, int ch, int rows)
{
    // The sub output's first and last EQ row comments have no "(no uses)" prefix.
    const char *edge = ch == OUT_CH_SUB ? "" : "(no uses)";
    // These two lines repeat the crossover values with a constant zero in the second place.
    // Because read is false they still take up a line position when reading, but nothing is stored
    // from them.
    SEntry notRead1 = Line("%d,%d,%d,%d,///(no uses)iirhlp_switch,config,desc,freq",
                           {Plain(XoverField(ch, offsetof(SXoverRecord, hp_switch))),
                            {EFieldKind::Zero},
                            Plain(XoverField(ch, offsetof(SXoverRecord, hp_code))),
                            Plain(XoverField(ch, offsetof(SXoverRecord, hp_freq)))});
    notRead1.read = false;
    SEntry notRead2 = Line("%d,%d,%d,%d,///(no uses)iirhlp_switch,config,desc,freq",
                           {Plain(XoverField(ch, offsetof(SXoverRecord, lp_switch))),
                            {EFieldKind::Zero},
                            Plain(XoverField(ch, offsetof(SXoverRecord, lp_code))),
                            Plain(XoverField(ch, offsetof(SXoverRecord, lp_freq)))});
    notRead2.read = false;
    std::vector<SEntry> entries = {
        Rows({OutField(ch, offsetof(SOutChannelRecord, bands)), rows, edge, edge}),
        Blank(),
        Line("%d,///delay_time", {Plain(OutField(ch, offsetof(SOutChannelRecord, delay_time)))}),
        Line(ENERGY_FORMAT, {Plain(OutField(ch, offsetof(SOutChannelRecord, energy_switch))),
                             Plain(OutField(ch, offsetof(SOutChannelRecord, energy_time)))}),
        Line("%d,%d,%d,///iirhp_switch,desc,freq(Warning:desc[Be sure to fill in the "
             "IIRHP(iir_desc) type])",
             {Plain(XoverField(ch, offsetof(SXoverRecord, hp_switch))),
              Plain(XoverField(ch, offsetof(SXoverRecord, hp_code))),
              Plain(XoverField(ch, offsetof(SXoverRecord, hp_freq)))}),
        Line("%d,%d,%d,///iirlp_switch,desc,freq(Warning:desc[Be sure to fill in the "
             "IIRLP(iir_desc) type])",
             {Plain(XoverField(ch, offsetof(SXoverRecord, lp_switch))),
              Plain(XoverField(ch, offsetof(SXoverRecord, lp_code))),
              Plain(XoverField(ch, offsetof(SXoverRecord, lp_freq)))}),
        notRead1,
        notRead2,
        Line("%d,%d,///phase_switch,param",
             {Plain(OutField(ch, offsetof(SOutChannelRecord, phase_switch))),
              Plain(OutField(ch, offsetof(SOutChannelRecord, phase_param)))}),
        Line(DRC_FORMAT, DrcFields<SOutChannelRecord>(OutField, ch)),
        VolumeMuteLine(ch),
    };
    for (SEntry &e : RouteLines(ch))
        entries.push_back(std::move(e));
    entries.push_back(Blank());
    return {header, false, std::move(entries)};
}

SSection TotalVolumeSection()
{
    // Each master line writes the master's step and then a constant 0; on reading, only the step
    // is stored.
    return {"[TOTAL_VOLUME_DATA]",
            false,
            {
                Line("%d,%d,///MUSIC_VOLUME ", {Master(MASTER_MUSIC_L), {EFieldKind::Zero}}),
                Line("%d,%d,///MIC1_VOLUME ", {Master(MASTER_MIC1), {EFieldKind::Zero}}),
                Line("%d,%d,///MIC2_VOLUME ", {Master(MASTER_MIC2), {EFieldKind::Zero}}),
                Line("%d,%d,///EFF_VOLUME ", {Master(MASTER_EFFECT), {EFieldKind::Zero}}),
                Line("%d,%d,///DIR_VOLUME ", {Master(MASTER_DIRECT), {EFieldKind::Zero}}),
                Line("%d,///MIC1_DIR_VOLUME ",
                     {Plain(InField(IN_CH_MIC1, offsetof(SInChannelRecord, mic_dir_volume)))}),
                Line("%d,///MIC2_DIR_VOLUME ",
                     {Plain(InField(IN_CH_MIC2, offsetof(SInChannelRecord, mic_dir_volume)))}),
                Line("%d,///MIC1_EFF_VOLUME ",
                     {Plain(InField(IN_CH_MIC1, offsetof(SInChannelRecord, mic_eff_volume)))}),
                Line("%d,///MIC2_EFF_VOLUME ",
                     {Plain(InField(IN_CH_MIC2, offsetof(SInChannelRecord, mic_eff_volume)))}),
                Blank(),
            }};
}

SSection MusicSection()
{
    SEntry vbass = Line(
        "%d,%d,%d,%d,%d,///VBass_SW,VBass_LowCutOff_Freq,VBass_HighCutOff_Freq,VBass_Intensity,"
        "VBass_PreGain",
        {Plain(HeaderField(offsetof(SSceneHeader, vbass_sw))),
         Plain(HeaderField(offsetof(SSceneHeader, vbass_lowcutoff_freq))),
         Plain(HeaderField(offsetof(SSceneHeader, vbass_highcutoff_freq))),
         Plain(HeaderField(offsetof(SSceneHeader, vbass_intensity))),
         Plain(HeaderField(offsetof(SSceneHeader, vbass_pregain)))});
    // This is the section's last value line, so leaving it out moves no other line of the section.
    vbass.vbass = true;
    return {"[MUSIC_DATA]",
            false,
            {
                Rows(InputRows(IN_CH_MUSIC_L, 12, 8)),
                Blank(),
                Line(NOISE_FORMAT, NoiseFields(IN_CH_MUSIC_L)),
                Line(DRC_NO_USE_FORMAT, DrcFields<SInChannelRecord>(InField, IN_CH_MUSIC_L)),
                Line(ENERGY_FORMAT, InEnergyFields(IN_CH_MUSIC_L)),
                Line("%d,%d,///(no uses)voc_switch,val",
                     {Plain(HeaderField(offsetof(SSceneHeader, voc_switch))),
                      Plain(HeaderField(offsetof(SSceneHeader, voc_val)))}),
                vbass,
                Blank(),
            }};
}

SSection Mic1Section()
{
    // fc is written from the image but never read back; after the line is stored, it is set from
    // the level through FFS_FC_BY_LEVEL, so level 2 gives 30.
    SEntry ffs = Line("%d,%d,%d,%d,%d,///ffs_switch, gain,fc,phase, level",
                      {Plain(HeaderField(offsetof(SSceneHeader, ffs_switch))),
                       Plain(HeaderField(offsetof(SSceneHeader, ffs_gain))),
                       {EFieldKind::WriteOnly, HeaderField(offsetof(SSceneHeader, ffs_fc))},
                       Plain(HeaderField(offsetof(SSceneHeader, ffs_phase))),
                       Plain(HeaderField(offsetof(SSceneHeader, ffs_level)))});
    ffs.setsFfsFc = true;
    return {"[MIC1_DATA]",
            false,
            {
                Rows(InputRows(IN_CH_MIC1, 17, 13)),
                Blank(),
                Line(NOISE_FORMAT, NoiseFields(IN_CH_MIC1)),
                Line(DRC_FORMAT, DrcFields<SInChannelRecord>(InField, IN_CH_MIC1)),
                Line(ENERGY_FORMAT, InEnergyFields(IN_CH_MIC1)),
                ffs,
            }};
}

SSection Mic2Section()
{
    // The previous section ends without a Blank entry, so this header gets its separating empty
    // line through blankBefore.
    return {"[MIC2_DATA]",
            true,
            {
                Rows(InputRows(IN_CH_MIC2, 17, 13)),
                Blank(),
                Line(NOISE_FORMAT, NoiseFields(IN_CH_MIC2)),
                Line(DRC_NO_USE_FORMAT, DrcFields<SInChannelRecord>(InField, IN_CH_MIC2)),
                Line(ENERGY_FORMAT, InEnergyFields(IN_CH_MIC2)),
            }};
}

SSection EffectSection()
{
    SField echoWet = Plain(EchoField(offsetof(SEchoRecord, wet_volume)));
    // Reads back like Plain, clamped to the field's range; only writing caps it at 100.
    echoWet.kind = EFieldKind::EchoWet;
    return {
        "[EFF_DATA]",
        true,
        {
            Comment("///echo"),
            Rows({EchoField(offsetof(SEchoRecord, bands)), EFFECT_BAND_RECORDS, "HP - ", "LP - "}),
            Blank(),
            Comment("///reverb"),
            Rows({ReverbField(offsetof(SReverbRecord, bands)), EFFECT_BAND_RECORDS, "HP - ",
                  "LP - "}),
            Blank(),
            Line("%d,%d,%d,%d,%d,%d,///reverb_damp,reverb_roomsize,reverb_width,reverb_dir_volume,"
                 "reverb_wet_volume,reverb_predelay",
                 {Plain(ReverbField(offsetof(SReverbRecord, damp))),
                  Plain(ReverbField(offsetof(SReverbRecord, roomsize))),
                  Plain(ReverbField(offsetof(SReverbRecord, width))),
                  Plain(ReverbField(offsetof(SReverbRecord, dir_volume))),
                  Plain(ReverbField(offsetof(SReverbRecord, wet_volume))),
                  Plain(ReverbField(offsetof(SReverbRecord, predelay)))}),
            Line("%d,%d,%d,%d,%d,%d,%d,///echo_predelay,echo_delay,echo_predelayr_pct,echo_delayr-"
                 "pct,echo_dacay_repeat,echo_din-volume,echo_met_volume",
                 {Plain(EchoField(offsetof(SEchoRecord, predelay))),
                  Plain(EchoField(offsetof(SEchoRecord, delay))),
                  Plain(EchoField(offsetof(SEchoRecord, predelay_r_pct))),
                  Plain(EchoField(offsetof(SEchoRecord, delay_r_pct))),
                  Plain(EchoField(offsetof(SEchoRecord, decay_repeat))),
                  Plain(EchoField(offsetof(SEchoRecord, dry_volume))), echoWet}),
            Line("%d,%d,///echo_lr_volume,reverb_lr_volume",
                 {Plain(EchoField(offsetof(SEchoRecord, lr_volume))),
                  Plain(ReverbField(offsetof(SReverbRecord, lr_volume)))}),
            Blank(),
        }};
}

SSection OtgSection()
{
    std::vector<SEntry> otg = {
        Rows({OutField(OUT_CH_OTG_L, offsetof(SOutChannelRecord, bands)), 9, "", ""}),
        Blank(),
        VolumeMuteLine(OUT_CH_OTG_L),
    };
    for (SEntry &e : RouteLines(OUT_CH_OTG_L))
        otg.push_back(std::move(e));
    return {"[OTG_DATA]", false, std::move(otg)};
}

std::vector<SSection> BuildLayout()
{
    // The order here is the file's order of sections. The reader finds each section by its own
    // header, so the sections of a file may come in any order.
    return {
        TotalVolumeSection(),
        MusicSection(),
        Mic1Section(),
        Mic2Section(),
        EffectSection(),
        OutputSection("[OUTL_DATA]", OUT_CH_MAIN_L, SCENE_BAND_RECORDS),
        OutputSection("[OUTR_DATA]", OUT_CH_MAIN_R, SCENE_BAND_RECORDS),
        OutputSection("[BASS_DATA]", OUT_CH_SUB, 7),
        OtgSection(),
    };
}

const std::vector<SSection> &Layout()
{
    // Built once, on first use; C++ makes this initialisation thread-safe.
    static const std::vector<SSection> layout = BuildLayout();
    return layout;
}

// ---- Ranges a read value is clamped into ----

struct SRange
{
    std::int32_t min;
    std::int32_t max;
};

/// The scene archive's ranges, plus the fields that the preset carries and the archive
/// does not.
const std::unordered_map<Offset, SRange> &FieldRanges()
{
    // Every offset of a Plain, EchoWet or Threshold field must have an entry, because ClampToField
    // uses at(), which throws for a missing key. The added entries come after the archive's and
    // replace any it already set.
    static const std::unordered_map<Offset, SRange> ranges = [] {
        std::unordered_map<Offset, SRange> r;
        const SArchivedField *fields = ArchivedFields();
        for (int i = 0; i < ARCHIVE_FIELDS_PER_SCENE; ++i)
            r[fields[i].offset] = {fields[i].min, fields[i].max};
        r[HeaderField(offsetof(SSceneHeader, vbass_sw))] = {0, 1};
        r[HeaderField(offsetof(SSceneHeader, vbass_lowcutoff_freq))] = {20, 300};
        r[HeaderField(offsetof(SSceneHeader, vbass_highcutoff_freq))] = {20, 300};
        r[HeaderField(offsetof(SSceneHeader, vbass_intensity))] = {0, 200};
        r[HeaderField(offsetof(SSceneHeader, vbass_pregain))] = {28, 118};
        for (int ch : {IN_CH_MUSIC_L, IN_CH_MIC1, IN_CH_MIC2}) {
            r[InField(ch, offsetof(SInChannelRecord, energy_switch))] = {0, 1};
            r[InField(ch, offsetof(SInChannelRecord, energy_time))] = {0, 5000};
        }
        r[OutField(OUT_CH_OTG_L, offsetof(SOutChannelRecord, volume))] = {0, 2100};
        r[OutField(OUT_CH_OTG_L, offsetof(SOutChannelRecord, mute))] = {0, 1};
        return r;
    }();
    return ranges;
}

std::int32_t Saturate(std::int64_t v)
{
    // Clamps a 64-bit value into int32, so 3000000000 becomes 2147483647 instead of wrapping.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// ---- Writing ----

int WrittenValue(const SSceneImage &image, const SField &f)
{
    switch (f.kind) {
    case EFieldKind::Zero:
        return 0;
    case EFieldKind::Plain:
    case EFieldKind::WriteOnly:
        return GetSceneField(image, f.offset);
    case EFieldKind::Threshold:
        // Subtracts the device zero here, and Store adds it back, so a written threshold reads
        // back to the same image value.
        return Saturate(std::int64_t{GetSceneField(image, f.offset)} - COMP_THRESHOLD_DEVICE_ZERO);
    case EFieldKind::EchoWet:
        return std::min(GetSceneField(image, f.offset), ECHO_WET_WRITTEN_MAX);
    case EFieldKind::Master:
        return MasterModelValue(f.master, GetSceneField(image, f.offset));
    }
    // Reached only for a kind outside the enumerators.
    return 0;
}

void AppendLine(QString &text, const char *format, const std::vector<SField> &fields,
                const SSceneImage &image)
{
    // Each "%d" takes the next field's written value, and every other character is copied as
    // Latin-1, so "%d,///delay_time" with a delay of 50 writes "50,///delay_time". ++c skips the
    // 'd'.
    std::size_t next = 0;
    for (const char *c = format; *c; ++c) {
        if (c[0] == '%' && c[1] == 'd') {
            text += QString::number(WrittenValue(image, fields.at(next++)));
            ++c;
        } else {
            text += QLatin1Char(*c);
        }
    }
    text += QLatin1Char('\n');
}

void AppendEqRows(QString &text, const SEqBlock &eq, const SSceneImage &image)
{
    for (int r = 0; r < eq.rows; ++r) {
        const Offset band = eq.firstBand + std::size_t(r) * sizeof(SEqBandRecord);
        const int freq = std::clamp(GetSceneField(image, band + offsetof(SEqBandRecord, freq)),
                                    EQ_FREQ_MIN, EQ_FREQ_MAX);
        // The 0.1 dB step at or below the gain.
        const int gain =
            std::clamp(EqGainFromDevice(GetSceneField(image, band + offsetof(SEqBandRecord, gain))),
                       0, EQ_GAIN_INDEX_MAX);
        const int q =
            std::clamp(GetSceneField(image, band + offsetof(SEqBandRecord, q)), EQ_Q_MIN, EQ_Q_MAX);
        const int type =
            std::clamp(GetSceneField(image, band + offsetof(SEqBandRecord, type)), 0, EQ_TYPE_MAX);
        text += QString::number(freq) + QLatin1Char(',') + QString::number(gain) + QLatin1Char(',')
                + QString::number(q) + QLatin1Char(',') + QString::number(type) + QLatin1Char(',');
        // The first and last rows take their edge comments even when they fall inside the no-use
        // range, since this test comes first.
        if (r == 0 || r == eq.rows - 1) {
            text += QLatin1String("///") + QLatin1String(r == 0 ? eq.firstComment : eq.lastComment)
                    + QLatin1String("eq") + QString::number(r) + QLatin1String(":freq;gain,q,type");
        } else if (r >= eq.noUseFrom && r <= eq.noUseTo) {
            text += QLatin1String("///(no uses)");
        }
        text += QLatin1Char('\n');
    }
}

// ---- Reading ----

bool IsHeaderLine(const QString &line, const char *header)
{
    // Lines are not trimmed, so a header must match in length exactly; "[music_data]" matches, but
    // a header followed by a space does not.
    const QLatin1String h(header);
    if (line.size() != h.size())
        return false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line.at(i).unicode();
        const char16_t want = char16_t(h.at(i).unicode());
        // ASCII-only folding, so no other script's letter passes for a header letter.
        const auto fold = [](char16_t x) { return x >= u'a' && x <= u'z' ? char16_t(x - 32) : x; };
        if (fold(c) != fold(want))
            return false;
    }
    return true;
}

class CPresetReader
{
public:
    CPresetReader(const QStringList &lines, SSceneImage &image)
        : m_lines(lines)
        , m_image(image)
    {
    }

    SPresetParseResult Run()
    {
        // Counts every line that matches any section header, so a header that appears twice counts
        // twice.
        for (const QString &line : m_lines) {
            for (const SSection &s : Layout())
                if (IsHeaderLine(line, s.header))
                    ++m_result.headersMatched;
        }
        for (const SSection &s : Layout())
            ReadSection(s);
        return m_result;
    }

private:
    void ReadSection(const SSection &section)
    {
        // Indexes of all lines that carry this section's header.
        std::vector<int> headers;
        for (int i = 0; i < m_lines.size(); ++i)
            if (IsHeaderLine(m_lines.at(i), section.header))
                headers.push_back(i);

        // Blank entries are not counted, because SplitTextLines has dropped the empty lines they
        // wrote. Lines that are not read still count.
        int lineNumber = 0; // non-empty lines of the layout so far
        for (const SEntry &e : section.entries) {
            switch (e.kind) {
            case EEntryKind::Blank:
                break;
            case EEntryKind::Comment:
                ++lineNumber;
                break;
            case EEntryKind::EqRows:
                // Every header of the section, in file order: a later one overwrites.
                if (headers.empty())
                    ++m_result.skippedItems;
                // Rows start right after the header plus any comment lines before them: in the
                // effect section, "///echo" puts the echo rows at header + 2 onwards.
                for (int h : headers)
                    ReadEqRows(e.eq, h + lineNumber + 1);
                lineNumber += e.eq.rows;
                break;
            case EEntryKind::Line:
                ++lineNumber;
                if (e.read)
                    ReadLine(e, headers.empty() ? -1 : headers.front() + lineNumber);
                break;
            }
        }
    }

    /// The fields of line index at, or an empty list past the end.
    QStringList Fields(qsizetype at) const
    {
        // Empty pieces are dropped, so "1,,2" gives two pieces and later values move one place
        // left. The trailing "///" comment becomes an extra piece, which is ignored.
        QStringList pieces;
        if (at >= 0 && at < m_lines.size())
            SplitString(m_lines.at(at), QStringLiteral(","), &pieces);
        return pieces;
    }

    void ReadEqRows(const SEqBlock &eq, qsizetype first)
    {
        for (int r = 0; r < eq.rows; ++r) {
            const QStringList f = Fields(first + r);
            if (f.size() < 4) {
                ++m_result.skippedItems;
                continue;
            }
            const Offset band = eq.firstBand + std::size_t(r) * sizeof(SEqBandRecord);
            // The gain is taken as a 0.1 dB step index, clamped, and only then converted for the
            // device.
            const int gainIndex = Clamp(ParsePresetDecimal(f.at(1)), 0, EQ_GAIN_INDEX_MAX);
            SetSceneField(m_image, band + offsetof(SEqBandRecord, freq),
                          Clamp(ParsePresetDecimal(f.at(0)), EQ_FREQ_MIN, EQ_FREQ_MAX));
            SetSceneField(m_image, band + offsetof(SEqBandRecord, gain), EqGainToDevice(gainIndex));
            SetSceneField(m_image, band + offsetof(SEqBandRecord, q),
                          Clamp(ParsePresetDecimal(f.at(2)), EQ_Q_MIN, EQ_Q_MAX));
            SetSceneField(m_image, band + offsetof(SEqBandRecord, type),
                          Clamp(ParsePresetDecimal(f.at(3)), 0, EQ_TYPE_MAX));
        }
    }

    void ReadLine(const SEntry &e, qsizetype at)
    {
        const QStringList f = Fields(at);
        // With too few pieces, nothing from the line is stored, not even the values that are
        // present.
        if (f.size() < qsizetype(e.fields.size())) {
            // The VBass line is absent by design whenever the processor answered its read.
            if (!e.vbass)
                ++m_result.skippedItems;
            return;
        }
        for (std::size_t i = 0; i < e.fields.size(); ++i)
            Store(e.fields[i], ParsePresetDecimal(f.at(qsizetype(i))));
        if (e.setsFfsFc) {
            const int level = m_image.header.ffs_level;
            // A level outside 0..3 leaves ffs_fc as it was.
            if (level >= 0 && level < int(std::size(FFS_FC_BY_LEVEL)))
                m_image.header.ffs_fc = FFS_FC_BY_LEVEL[level];
        }
    }

    void Store(const SField &f, int value)
    {
        // Zero and WriteOnly fields are written but never stored when reading.
        switch (f.kind) {
        case EFieldKind::Zero:
        case EFieldKind::WriteOnly:
            return;
        case EFieldKind::Plain:
        case EFieldKind::EchoWet:
            SetSceneField(m_image, f.offset, ClampToField(f.offset, value));
            return;
        case EFieldKind::Threshold:
            SetSceneField(
                m_image, f.offset,
                ClampToField(f.offset, Saturate(std::int64_t{value} + COMP_THRESHOLD_DEVICE_ZERO)));
            return;
        case EFieldKind::Master:
            SetSceneField(
                m_image, f.offset,
                VolStepToDevice(*MASTER_VOLUMES[f.master].steps, Clamp(value, 0, VOL_STEP_MAX)));
            return;
        }
    }

    int ClampToField(Offset offset, int value)
    {
        const SRange range = FieldRanges().at(offset);
        return Clamp(value, range.min, range.max);
    }

    int Clamp(int value, int min, int max)
    {
        const int limited = std::clamp(value, min, max);
        // Each value that had to be changed raises clampedValues by one.
        if (limited != value)
            ++m_result.clampedValues;
        return limited;
    }

    // The reader holds references only, so the lines and the image must outlive it.
    const QStringList &m_lines;
    SSceneImage &m_image;
    SPresetParseResult m_result;
};

} // namespace

QString BuildPresetText(const SSceneImage &image)
{
    QString text;
    for (const SSection &s : Layout()) {
        if (s.blankBefore)
            text += QLatin1Char('\n');
        text += QLatin1String(s.header) + QLatin1Char('\n');
        for (const SEntry &e : s.entries) {
            switch (e.kind) {
            case EEntryKind::Blank:
                text += QLatin1Char('\n');
                break;
            case EEntryKind::Comment:
                text += QLatin1String(e.text) + QLatin1Char('\n');
                break;
            case EEntryKind::EqRows:
                AppendEqRows(text, e.eq, image);
                break;
            case EEntryKind::Line:
                // The VBass line is left out whenever vbass_flag is non-zero.
                if (!e.vbass || image.header.vbass_flag == 0)
                    AppendLine(text, e.text, e.fields, image);
                break;
            }
        }
    }
    return text;
}

// UTF-16 little-endian without a byte order mark, low byte first: 'A' (0x41) becomes 41 00.
QByteArray PresetTextToFileBytes(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

void SplitTextLines(const QByteArray &bytes, QStringList &lines)
{
    QString line;
    // A lone trailing byte is ignored. Only '\n' ends a line; every other unit, '\r' included,
    // stays in the line. Lines are appended to the caller's list, which is not cleared first.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit =
            char16_t(std::uint8_t(bytes[i]) | (std::uint16_t(std::uint8_t(bytes[i + 1])) << 8));
        if (unit == u'\n') {
            if (!line.isEmpty())
                lines.append(line);
            line.clear();
        } else {
            line.append(QChar(unit));
        }
    }
    if (!line.isEmpty())
        lines.append(line);
}

EPresetReadError ReadTextLines(QFile &file, QStringList &lines)
{
    const qint64 size = file.size();
    // The size is checked before anything is read, so an oversized file is never loaded.
    if (size > PRESET_MAX_FILE_BYTES)
        return EPresetReadError::TooLarge;
    const QByteArray bytes = file.read(size);
    // A short read fails the whole file instead of parsing part of it.
    if (bytes.size() != size)
        return EPresetReadError::ReadFailed;
    SplitTextLines(bytes, lines);
    return EPresetReadError::None;
}

void SplitString(QString text, QString separator, QStringList *pieces)
{
    // Only the separator's first character is used, and empty pieces are never appended: "1,,2,"
    // gives "1" and "2".
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            pieces->append(text);
        return;
    }
    const QChar sep = separator.at(0);
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(sep); at >= 0; at = text.indexOf(sep, start)) {
        if (at > start)
            pieces->append(text.mid(start, at - start));
        start = at + 1;
    }
    if (start < text.size())
        pieces->append(text.mid(start));
}

int ParsePresetDecimal(const QString &field)
{
    // Skips leading whitespace, takes one optional sign, and then reads digits up to the first
    // non-digit; a field with no digits gives 0, and "+12abc" gives 12.
    qsizetype i = 0;
    while (i < field.size() && field.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < field.size() && (field.at(i) == u'+' || field.at(i) == u'-')) {
        negative = field.at(i) == u'-';
        ++i;
    }
    std::int64_t value = 0;
    // Accumulation stops at 2^31, so no digit string overflows, "-2147483648" is kept exactly, and
    // "99999999999" saturates to 2147483647.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < field.size() && field.at(i) >= u'0' && field.at(i) <= u'9'; ++i)
        value = std::min(value * 10 + (field.at(i).unicode() - u'0'), LIMIT);
    return Saturate(negative ? -value : value);
}

SPresetParseResult ParsePresetText(const QStringList &lines, SSceneImage &image)
{
    // The lock lives until the reader returns, so it spans every write into the image.
    CSceneImageLock lock;
    return CPresetReader(lines, image).Run();
}
