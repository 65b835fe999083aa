/*
 * Tests the whole-device model CAudioData against the shared scene image g_sceneImage, the scene
 * slots g_scenes and the global tables the model reads and writes. Table-driven cases pair each
 * setter with its getter, its changed flag and the header field it mirrors. HEADER_FIELDS together
 * with HeaderInts turn the header into named ints, so any stray write is reported by field name.
 * Later groups check loading a scene (values decoded, no flag raised, header left as read, paired
 * records copied), the factory image and slots, channel construction, and whole-model calls such
 * as SetAllChangedFlags, SetPlotRect and ExportToScene.
 */
#include "model/audiodata.h"

#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "modelfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Getter = int (CAudioData::*)() const;
using FlagSetter = void (CAudioData::*)(int);

// One changed flag of CAudioData: a name that SCOPED_TRACE can report, plus its getter and setter
// as member pointers.
struct SFlag
{
    const char *name;
    Getter get;
    FlagSetter set;
};

// Token pasting builds an entry from a bare name: FLAG(Spare) gives {"Spare",
// &CAudioData::GetSpareChanged, &CAudioData::SetSpareChanged}.
#define FLAG(n)                                                                                    \
    {                                                                                              \
#n, &CAudioData::Get##n##Changed, &CAudioData::Set##n##Changed                             \
    }
// Every model flag the tests inspect; ExpectOnlyFlagRaised and the SetAllChangedFlags test judge
// only these, so a flag left out here goes unchecked.
const SFlag FLAGS[] = {
    FLAG(DeviceMode),        FLAG(Spare),          FLAG(LoadScene),    FLAG(SaveScene),
    FLAG(BtlMode),           FLAG(TempThreshold),  FLAG(MusicSource),  FLAG(FbcMode),
    FLAG(MusicVolumeL),      FLAG(MusicVolumeR),   FLAG(Mic1Volume),   FLAG(Mic2Volume),
    FLAG(EffectVolume),      FLAG(DirectVolume),   FLAG(VolumeLimits), FLAG(Password),
    FLAG(Loudness),          FLAG(BassEnhance),    FLAG(VBassSwitch),  FLAG(VBassLowPassFreq),
    FLAG(VBassHighPassFreq), FLAG(VBassIntensity), FLAG(VBassPreGain),
};
#undef FLAG

// Marks a setter case that must leave every header field unchanged.
constexpr std::ptrdiff_t NO_FIELD = -1;

// The header's fields by name in layout order, so that a failure names its field.
struct SHeaderField
{
    const char *name;
    std::size_t offset;
};
#define HF(f)                                                                                      \
    {                                                                                              \
#f, offsetof(SSceneHeader, f)                                                              \
    }
// One entry per 4-byte slot of SSceneHeader, in offset order; the static_assert below rejects a
// gap, a missing field or a reordering at compile time.
constexpr SHeaderField HEADER_FIELDS[] = {
    HF(reserved0),
    HF(reserved1),
    HF(reserved2),
    HF(device_mode),
    HF(btl_mode),
    HF(temp_limit),
    HF(vbass_sw),
    HF(vbass_lowcutoff_freq),
    HF(vbass_highcutoff_freq),
    HF(vbass_intensity),
    HF(vbass_pregain),
    HF(music_volume),
    HF(music_volume_r),
    HF(mic1_volume),
    HF(mic2_volume),
    HF(eff_volume),
    HF(dir_volume),
    HF(music_source),
    HF(voc_switch),
    HF(voc_val),
    HF(ffs_switch),
    HF(ffs_gain),
    HF(ffs_fc),
    HF(ffs_phase),
    HF(ffs_level),
    HF(volume_limit[0]),
    HF(volume_limit[1]),
    HF(volume_limit[2]),
    HF(volume_limit[3]),
    HF(volume_limit[4]),
    HF(volume_limit[5]),
    HF(volume_limit[6]),
    HF(volume_limit[7]),
    HF(mcu_version),
    HF(loudness),
    HF(bass_enhance),
    HF(device_scene),
    HF(vbass_flag),
};
#undef HF
// True when entry i lies at byte offset 4 * i for every i; for example device_mode, the fourth
// entry, must sit at offset 12.
constexpr bool InLayoutOrder()
{
    for (std::size_t i = 0; i < std::size(HEADER_FIELDS); ++i) {
        if (HEADER_FIELDS[i].offset != i * 4)
            return false;
    }
    return true;
}
// With the count check this makes HeaderInts()[i] and HEADER_FIELDS[i] the same field, which the
// setter test relies on to name the field it reports.
static_assert(std::size(HEADER_FIELDS) == sizeof(SSceneHeader) / 4 && InLayoutOrder());

/// The header as plain ints in HEADER_FIELDS order, to see which fields a setter touched.
std::vector<std::int32_t> HeaderInts()
{
    // Reads the header in place as 32-bit ints, sizeof(SSceneHeader) / 4 of them, the same count
    // the static_assert ties to HEADER_FIELDS.
    const auto *p = reinterpret_cast<const std::int32_t *>(&g_sceneImage.header);
    return std::vector<std::int32_t>(p, p + sizeof(SSceneHeader) / 4);
}

// One setter under test: how to call it, what its getter must then return, which flag must be the
// only one raised, and which header field, if any, must change and to what.
struct SSetterCase
{
    const char *name;
    std::function<void(CAudioData &)> apply;
    Getter value; // nullptr: a multi-value setter
    // Getter result expected after apply; not checked when value is nullptr.
    int expected;
    const char *flag;
    std::ptrdiff_t field; // offset in SSceneHeader, or NO_FIELD
    // Value the mirrored header field must hold afterwards. It is often an encoding different from
    // expected: BtlMode 1 stores 6, and MusicVolumeL 64 stores 160.
    int device;
};

// Byte offset of a header field as a signed value, so it compares directly with NO_FIELD.
#define H(f) std::ptrdiff_t(offsetof(SSceneHeader, f))
// Cases with NO_FIELD expect the header untouched: LoadScene, SaveScene, Loudness, BassEnhance,
// VolumeLimits and Password. Where a setter appears twice, the argument is part of the case name
// so the trace tells the two apart.
const SSetterCase SETTER_CASES[] = {
    {"DeviceMode", [](CAudioData &m) { m.SetDeviceMode(3); }, &CAudioData::GetDeviceMode, 3,
     "DeviceMode", H(device_mode), 3},
    {"LoadScene", [](CAudioData &m) { m.SetLoadScene(5); }, &CAudioData::GetLoadScene, 5,
     "LoadScene", NO_FIELD, 0},
    {"SaveScene", [](CAudioData &m) { m.SetSaveScene(9); }, &CAudioData::GetSaveScene, 9,
     "SaveScene", NO_FIELD, 0},
    {"BtlMode 1", [](CAudioData &m) { m.SetBtlMode(1); }, &CAudioData::GetBtlMode, 1, "BtlMode",
     H(btl_mode), 6},
    {"BtlMode 2", [](CAudioData &m) { m.SetBtlMode(2); }, &CAudioData::GetBtlMode, 2, "BtlMode",
     H(btl_mode), 5},
    {"BtlMode 3", [](CAudioData &m) { m.SetBtlMode(3); }, &CAudioData::GetBtlMode, 3, "BtlMode",
     H(btl_mode), 0},
    {"TempThreshold 2", [](CAudioData &m) { m.SetTempThreshold(2); }, &CAudioData::GetTempThreshold,
     2, "TempThreshold", H(temp_limit), 82},
    {"TempThreshold 9", [](CAudioData &m) { m.SetTempThreshold(9); }, &CAudioData::GetTempThreshold,
     9, "TempThreshold", H(temp_limit), 78},
    {"MusicSource", [](CAudioData &m) { m.SetMusicSource(4); }, &CAudioData::GetMusicSource, 4,
     "MusicSource", H(music_source), 4},
    {"MusicVolumeL 1", [](CAudioData &m) { m.SetMusicVolumeL(1); }, &CAudioData::GetMusicVolumeL, 1,
     "MusicVolumeL", H(music_volume), 6},
    {"MusicVolumeL 64", [](CAudioData &m) { m.SetMusicVolumeL(64); }, &CAudioData::GetMusicVolumeL,
     64, "MusicVolumeL", H(music_volume), 160},
    {"MusicVolumeR", [](CAudioData &m) { m.SetMusicVolumeR(13); }, &CAudioData::GetMusicVolumeR, 13,
     "MusicVolumeR", H(music_volume_r), 23},
    {"Mic1Volume", [](CAudioData &m) { m.SetMic1Volume(1); }, &CAudioData::GetMic1Volume, 1,
     "Mic1Volume", H(mic1_volume), 3},
    {"Mic2Volume", [](CAudioData &m) { m.SetMic2Volume(63); }, &CAudioData::GetMic2Volume, 63,
     "Mic2Volume", H(mic2_volume), 158},
    {"EffectVolume", [](CAudioData &m) { m.SetEffectVolume(20); }, &CAudioData::GetEffectVolume, 20,
     "EffectVolume", H(eff_volume), 50},
    {"DirectVolume", [](CAudioData &m) { m.SetDirectVolume(0); }, &CAudioData::GetDirectVolume, 0,
     "DirectVolume", H(dir_volume), 0},
    {"Loudness", [](CAudioData &m) { m.SetLoudness(1); }, &CAudioData::GetLoudness, 1, "Loudness",
     NO_FIELD, 0},
    {"BassEnhance", [](CAudioData &m) { m.SetBassEnhance(0); }, &CAudioData::GetBassEnhance, 0,
     "BassEnhance", NO_FIELD, 0},
    {"VBassSwitch", [](CAudioData &m) { m.SetVBassSwitch(1); }, &CAudioData::GetVBassSwitch, 1,
     "VBassSwitch", H(vbass_sw), 1},
    {"VBassLowPassFreq", [](CAudioData &m) { m.SetVBassLowPassFreq(120); },
     &CAudioData::GetVBassLowPassFreq, 120, "VBassLowPassFreq", H(vbass_lowcutoff_freq), 120},
    {"VBassHighPassFreq", [](CAudioData &m) { m.SetVBassHighPassFreq(250); },
     &CAudioData::GetVBassHighPassFreq, 250, "VBassHighPassFreq", H(vbass_highcutoff_freq), 250},
    {"VBassIntensity", [](CAudioData &m) { m.SetVBassIntensity(150); },
     &CAudioData::GetVBassIntensity, 150, "VBassIntensity", H(vbass_intensity), 150},
    {"VBassPreGain", [](CAudioData &m) { m.SetVBassPreGain(-10); }, &CAudioData::GetVBassPreGain,
     -10, "VBassPreGain", H(vbass_pregain), 90},
    {"VolumeLimits", [](CAudioData &m) { m.SetVolumeLimits(1, 2, 3, 4, 5, 6, 7, 8); }, nullptr, 0,
     "VolumeLimits", NO_FIELD, 0},
    {"Password", [](CAudioData &m) { m.SetPassword(9, 8, 7, 6); }, nullptr, 0, "Password", NO_FIELD,
     0},
};
#undef H

class CAudioDataTest : public ModelFixture
{
protected:
    // Expects the flag named by raised to be 1 and every other flag in FLAGS to be 0. A name that
    // matches no entry, as the load tests pass, therefore expects all flags 0.
    void ExpectOnlyFlagRaised(const std::string &raised)
    {
        for (const SFlag &f : FLAGS) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ((*m_model.*f.get)(), raised == f.name ? 1 : 0);
        }
    }
};

} // namespace

TEST_F(CAudioDataTest, EachSetterStoresRaisesOnlyItsFlagAndMirrorsOnlyItsField)
{
    for (const SSetterCase &c : SETTER_CASES) {
        SCOPED_TRACE(c.name);
        // SetAllChangedFlags leaves the scene-request and virtual bass flags alone (see the test
        // below), so the per-flag loop is what clears those. Together they keep a flag raised by
        // the previous case from being taken for this case's flag.
        m_model->SetAllChangedFlags(0);
        for (const SFlag &f : FLAGS)
            (*m_model.*f.set)(0);
        // Taken after clearing and before the setter, so only the setter's own writes can differ
        // from it.
        const std::vector<std::int32_t> before = HeaderInts();

        c.apply(*m_model);

        // Multi-value setters have no single getter; their stored values are checked in
        // MultiValueSettersStoreInOrder.
        if (c.value) {
            EXPECT_EQ((*m_model.*c.value)(), c.expected);
        }
        ExpectOnlyFlagRaised(c.flag);
        const std::vector<std::int32_t> after = HeaderInts();
        for (std::size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(HEADER_FIELDS[i].name);
            // Field i is the mirrored one when its offset 4 * i equals the case's offset; every
            // other field must still hold its snapshot value.
            const bool mirrored = c.field != NO_FIELD && std::ptrdiff_t(i * 4) == c.field;
            EXPECT_EQ(after[i], mirrored ? c.device : before[i]);
        }
    }
}

TEST_F(CAudioDataTest, MultiValueSettersStoreInOrder)
{
    // Distinct values in every position show that the k-th argument comes back at index k, with no
    // pair swapped.
    m_model->SetVolumeLimits(10, 160, 20, 150, 30, 140, 40, 130);
    EXPECT_EQ(m_model->GetVolumeLimits(), (std::array<int, 8>{10, 160, 20, 150, 30, 140, 40, 130}));
    m_model->SetPassword(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(m_model->GetPassword(), (std::array<int, 4>{0x12, 0x34, 0x56, 0x78}));
}

TEST_F(CAudioDataTest, WipePasswordZeroesTheBytesAndKeepsTheFlag)
{
    m_model->SetPassword(0x12, 0x34, 0x56, 0x78);
    // SetPassword already raised the password flag; wiping must zero the stored values and leave
    // that flag at 1.
    m_model->WipePassword();
    EXPECT_EQ(m_model->GetPassword(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(m_model->GetPasswordChanged(), 1);
}

TEST_F(CAudioDataTest, MastersInDbModeMirrorLevelPlus1100)
{
    struct Case
    {
        int dbEntry;
        std::function<void(CAudioData &)> apply;
        std::ptrdiff_t field;
        int device;
    };
    const Case cases[] = {
        {0, [](CAudioData &m) { m.SetMusicVolumeL(900); }, offsetof(SSceneHeader, music_volume),
         2000},
        {0, [](CAudioData &m) { m.SetMusicVolumeR(0); }, offsetof(SSceneHeader, music_volume_r),
         1100},
        {2, [](CAudioData &m) { m.SetMic1Volume(1000); }, offsetof(SSceneHeader, mic1_volume),
         2100},
        {3, [](CAudioData &m) { m.SetMic2Volume(450); }, offsetof(SSceneHeader, mic2_volume), 1550},
        {4, [](CAudioData &m) { m.SetEffectVolume(900); }, offsetof(SSceneHeader, eff_volume),
         2000},
        {5, [](CAudioData &m) { m.SetDirectVolume(1); }, offsetof(SSceneHeader, dir_volume), 1101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Exactly one g_volumeDbMode entry is set per case, so each master is shown to follow its
        // own entry. Music left and right both use entry 0, mic 1 uses 2, mic 2 uses 3, effect 4
        // and direct 5.
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        g_volumeDbMode[c.dbEntry] = 1;
        c.apply(*m_model);
        // field / 4 turns the byte offset into the HeaderInts index. The device value is the level
        // plus 1100: 900 gives 2000, 0 gives 1100, and 1 gives 1101.
        EXPECT_EQ(HeaderInts()[std::size_t(c.field / 4)], c.device);
    }
}

TEST_F(CAudioDataTest, FeedbackModeWritesTheFeedbackBlock)
{
    struct Case
    {
        int mode;
        int baseFlag;
        std::array<int, 5> block; // switch, gain, fc, phase, level
    };
    // From the table: mode 0 clears the switch and leaves fc at 200. Modes 1 to 3 set the switch
    // and make the level equal the mode. fc is 200 - 30 * mode with base flag 0 (mode 2 gives
    // 140), or 100 - 30 * mode with base flag 1 (mode 2 gives 40). Gain stays 100 and phase 0
    // throughout.
    const Case cases[] = {
        {0, 0, {0, 100, 200, 0, 0}}, {1, 0, {1, 100, 170, 0, 1}}, {2, 0, {1, 100, 140, 0, 2}},
        {3, 0, {1, 100, 110, 0, 3}}, {0, 1, {0, 100, 200, 0, 0}}, {1, 1, {1, 100, 70, 0, 1}},
        {2, 1, {1, 100, 40, 0, 2}},  {3, 1, {1, 100, 10, 0, 3}},
    };
    for (const Case &c : cases) {
        // Mode and base flag in one traced number, for example 21 for mode 2 with base flag 1.
        SCOPED_TRACE(c.mode * 10 + c.baseFlag);
        g_fbcBaseFlag = c.baseFlag;
        m_model->SetFbcMode(c.mode);
        const SSceneHeader &h = g_sceneImage.header;
        EXPECT_EQ(
            (std::array<int, 5>{h.ffs_switch, h.ffs_gain, h.ffs_fc, h.ffs_phase, h.ffs_level}),
            c.block);
        EXPECT_EQ(m_model->GetFbcMode(), c.mode);
    }

    // Mode 4 is outside the table. It is stored and raises its flag, but the header must stay
    // exactly as mode 3 left it.
    const std::vector<std::int32_t> before = HeaderInts();
    m_model->SetFbcModeChanged(0);
    m_model->SetFbcMode(4);
    EXPECT_EQ(m_model->GetFbcMode(), 4);
    EXPECT_EQ(m_model->GetFbcModeChanged(), 1);
    EXPECT_EQ(HeaderInts(), before);
}

TEST_F(CAudioDataTest, SetAllChangedFlagsLeavesSceneRequestsAndVirtualBassAlone)
{
    const std::set<std::string> untouched = {
        "LoadScene",         "SaveScene",      "VBassSwitch", "VBassLowPassFreq",
        "VBassHighPassFreq", "VBassIntensity", "VBassPreGain"};
    // Every flag is set to 5, a value neither pass below writes, so a flag SetAllChangedFlags left
    // alone is told apart from one it set to 1 or 0.
    for (const SFlag &f : FLAGS)
        (*m_model.*f.set)(5);
    for (int value : {1, 0}) {
        SCOPED_TRACE(value);
        m_model->SetAllChangedFlags(value);
        for (const SFlag &f : FLAGS) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ((*m_model.*f.get)(), untouched.count(f.name) ? 5 : value);
        }
    }
}

TEST_F(CAudioDataTest, InitLinkGroupsResetsTheTables)
{
    // Filled with 9 first, so every entry the reset must write is seen to change.
    std::fill(std::begin(g_musicLinkGroup), std::end(g_musicLinkGroup), 9);
    std::fill(std::begin(g_micLinkGroup), std::end(g_micLinkGroup), 9);
    std::fill(std::begin(g_outLinkGroup), std::end(g_outLinkGroup), 9);
    m_model->InitLinkGroups();
    EXPECT_EQ(std::vector<int>(std::begin(g_musicLinkGroup), std::end(g_musicLinkGroup)),
              (std::vector<int>{0, 0}));
    EXPECT_EQ(std::vector<int>(std::begin(g_micLinkGroup), std::end(g_micLinkGroup)),
              (std::vector<int>{0, 1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(std::vector<int>(std::begin(g_outLinkGroup), std::end(g_outLinkGroup)),
              (std::vector<int>{0, 1, -1, 1, 1, -1, -1, -1}));
}

// ---- Loading

TEST_F(CAudioDataTest, StartupLoadsTheFactoryValues)
{
    // Fixture start-up loads the factory image, whose master fields hold 100. The load decodes 100
    // to step 40 (see MasterRoundTripIsStableAcrossReloads), and the effect step is also kept in
    // g_savedEffectVolume.
    EXPECT_EQ(m_model->GetMusicVolumeL(), 40);
    EXPECT_EQ(m_model->GetMusicVolumeR(), 40);
    EXPECT_EQ(m_model->GetMic1Volume(), 40);
    EXPECT_EQ(m_model->GetMic2Volume(), 40);
    EXPECT_EQ(m_model->GetEffectVolume(), 40);
    EXPECT_EQ(m_model->GetDirectVolume(), 40);
    EXPECT_EQ(g_savedEffectVolume, 40);
    EXPECT_EQ(m_model->GetVBassSwitch(), 0);
    EXPECT_EQ(m_model->GetVBassLowPassFreq(), 20);
    EXPECT_EQ(m_model->GetVBassHighPassFreq(), 20);
    EXPECT_EQ(m_model->GetVBassIntensity(), 0);
    // The factory pre-gain field of 28 loads as -72, the lower limit shown in
    // PreGainIsLimitedOnLoad.
    EXPECT_EQ(m_model->GetVBassPreGain(), -72);
    // Loudness and bass enhance keep the factory field value of 255 unchanged.
    EXPECT_EQ(m_model->GetLoudness(), 255);
    EXPECT_EQ(m_model->GetBassEnhance(), 255);
    EXPECT_EQ(m_model->GetFbcMode(), 0);
    EXPECT_EQ(m_model->GetDeviceMode(), 1);
    // 0 dB, not the +11 dB that a raw 0 in the image would decode to.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(m_model->GetInData(n)->GetCompThreshold(), 0);
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(m_model->GetOutData(n)->GetCompThreshold(), 0);
}

TEST_F(CAudioDataTest, LoadRaisesNoFlagOfTheModel)
{
    for (const SFlag &f : FLAGS)
        (*m_model.*f.set)(0);
    m_model->LoadFromScene(&g_sceneImage);
    // Every flag was cleared just above, so any raised flag here can only come from LoadFromScene
    // itself.
    ExpectOnlyFlagRaised("");
}

TEST_F(CAudioDataTest, ProcessorImageLoadsTheModelAndKeepsTheProcessorEncodings)
{
    // Each field holds a processor encoding that must decode to a model value. For example,
    // pre-gain 100 loads as 0, ffs_level 2 as feedback mode 2, and music_volume 73 as step 29. The
    // right music level also loads as 29, following music_volume rather than the 11 in
    // music_volume_r.
    SSceneHeader &h = g_sceneImage.header;
    h.vbass_sw = 1;
    h.vbass_lowcutoff_freq = 80;
    h.vbass_highcutoff_freq = 150;
    h.vbass_intensity = 120;
    h.vbass_pregain = 100;
    h.loudness = 1;
    h.bass_enhance = 0;
    h.ffs_level = 2;
    h.music_volume = 73;
    h.music_volume_r = 11;
    h.mic1_volume = 13;
    h.mic2_volume = 158;
    h.eff_volume = 51;
    h.dir_volume = 2;
    // Copy of the header before loading; the memcmp below proves the load reads the header without
    // writing to it.
    const SSceneHeader sent = h;

    // Loaded three times, so a decode that wrote back into the image would drift and fail on a
    // later pass.
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        for (const SFlag &f : FLAGS)
            (*m_model.*f.set)(0);
        m_model->LoadFromScene(&g_sceneImage);
        EXPECT_EQ(m_model->GetVBassSwitch(), 1);
        EXPECT_EQ(m_model->GetVBassLowPassFreq(), 80);
        EXPECT_EQ(m_model->GetVBassHighPassFreq(), 150);
        EXPECT_EQ(m_model->GetVBassIntensity(), 120);
        EXPECT_EQ(m_model->GetVBassPreGain(), 0);
        EXPECT_EQ(m_model->GetLoudness(), 1);
        EXPECT_EQ(m_model->GetBassEnhance(), 0);
        EXPECT_EQ(m_model->GetFbcMode(), 2);
        EXPECT_EQ(m_model->GetMusicVolumeL(), 29);
        EXPECT_EQ(m_model->GetMusicVolumeR(), 29);
        EXPECT_EQ(m_model->GetMic1Volume(), 5);
        EXPECT_EQ(m_model->GetMic2Volume(), 63);
        EXPECT_EQ(m_model->GetEffectVolume(), 20);
        EXPECT_EQ(m_model->GetDirectVolume(), 1);
        EXPECT_EQ(g_savedEffectVolume, 20);
        ExpectOnlyFlagRaised("");
        EXPECT_EQ(std::memcmp(&h, &sent, sizeof h), 0) << "the load rewrote the header";
    }
}

TEST_F(CAudioDataTest, LoadReachesEveryUsedChannelAndCopiesThePairs)
{
    SSceneImage &img = g_sceneImage;
    for (int n = 0; n < 4; ++n)
        img.in[n].drc_attack_time = 30 + n;
    img.in[1].drc_attack_time = 99; // replaced by music left's record
    img.in[2].drc_threshold = 310;  // -20 dB as the processor encodes it
    for (int n = 0; n < 5; ++n)
        img.out[n].drc_attack_time = 40 + n;
    img.out[4].drc_attack_time = 99; // replaced by OTG left's record
    img.out[0].drc_threshold = 110;
    img.echo.delay = 123;
    img.reverb.roomsize = 66;

    m_model->LoadFromScene(&img);
    // in[1] ends with in[0]'s attack of 30 and out[4] with out[3]'s 43. The other records keep
    // their own values, and no copied record raises its attack flag.
    const int inAttack[] = {30, 30, 32, 33};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(m_model->GetInData(n)->GetCompAttack(), inAttack[n]);
        EXPECT_EQ(m_model->GetInData(n)->GetCompAttackChanged(), 0);
    }
    EXPECT_EQ(m_model->GetInData(2)->GetCompThreshold(), -20);
    const int outAttack[] = {40, 41, 42, 43, 43};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(m_model->GetOutData(n)->GetCompAttack(), outAttack[n]);
        EXPECT_EQ(m_model->GetOutData(n)->GetCompAttackChanged(), 0);
    }
    // Field 110 decodes to 0, just as 310 decoded to -20 for input 2.
    EXPECT_EQ(m_model->GetOutData(0)->GetCompThreshold(), 0);
    EXPECT_EQ(m_model->GetEcho()->GetDelay(), 123);
    EXPECT_EQ(m_model->GetReverb()->GetRoomSize(), 66);
}

TEST_F(CAudioDataTest, MasterRoundTripIsStableAcrossReloads)
{
    struct Case
    {
        int step;
        int device;
    };
    // Each pair is a step and the music_volume field it must store, for example step 1 gives 6 and
    // 64 gives 160. Reloading three times must return the same step and leave the field as
    // written.
    for (const Case c : {Case{40, 100}, Case{1, 6}, Case{18, 40}, Case{64, 160}, Case{0, 0}}) {
        SCOPED_TRACE(c.step);
        m_model->SetMusicVolumeL(c.step);
        m_model->SetMic1Volume(c.step);
        m_model->SetEffectVolume(c.step);
        EXPECT_EQ(g_sceneImage.header.music_volume, c.device);
        for (int load = 0; load < 3; ++load) {
            m_model->LoadFromScene(&g_sceneImage);
            EXPECT_EQ(m_model->GetMusicVolumeL(), c.step);
            EXPECT_EQ(m_model->GetMic1Volume(), c.step);
            EXPECT_EQ(m_model->GetEffectVolume(), c.step);
            EXPECT_EQ(g_sceneImage.header.music_volume, c.device);
        }
    }
}

TEST_F(CAudioDataTest, DbModeMasterLoadsLevelAndKeepsTheField)
{
    // With entry 0 in dB mode, field 2000 loads as level 900 (2000 - 1100) for both music left and
    // right, and the field itself stays 2000.
    g_volumeDbMode[0] = 1;
    g_sceneImage.header.music_volume = 2000;
    m_model->LoadFromScene(&g_sceneImage);
    EXPECT_EQ(m_model->GetMusicVolumeL(), 900);
    EXPECT_EQ(m_model->GetMusicVolumeR(), 900);
    EXPECT_EQ(g_sceneImage.header.music_volume, 2000);
    for (int load = 0; load < 2; ++load)
        m_model->LoadFromScene(&g_sceneImage);
    EXPECT_EQ(m_model->GetMusicVolumeL(), 900);
}

TEST_F(CAudioDataTest, PreGainIsLimitedOnLoad)
{
    // The int extremes come from a text preset; loading them must not overflow.
    for (auto [field, db] : {std::pair{0, -72}, std::pair{200, 18}, std::pair{90, -10},
                             std::pair{INT_MIN, -72}, std::pair{INT_MAX, 18}}) {
        SCOPED_TRACE(field);
        // From the cases, the field is 100 plus the dB value within range: 90 loads as -10. Values
        // below the range, INT_MIN included, load as -72, and values above it, INT_MAX included,
        // load as 18.
        g_sceneImage.header.vbass_pregain = field;
        m_model->LoadFromScene(&g_sceneImage);
        EXPECT_EQ(m_model->GetVBassPreGain(), db);
    }
}

TEST_F(CAudioDataTest, DbModeMasterAtTheIntExtremes)
{
    std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 1);
    // Every master is in dB mode. The load must turn INT_MIN into INT_MIN and INT_MAX into INT_MAX
    // - 1100.
    g_sceneImage.header.music_volume = INT_MIN;
    g_sceneImage.header.eff_volume = INT_MAX;
    m_model->LoadFromScene(&g_sceneImage);
    EXPECT_EQ(m_model->GetMusicVolumeL(), INT_MIN);
    EXPECT_EQ(m_model->GetEffectVolume(), INT_MAX - 1100);
}

TEST_F(CAudioDataTest, SlotLoadTakesDeviceOnlyValuesFromTheCurrentImage)
{
    // A stored slot, not the current image. The virtual bass switch and loudness must still come
    // from g_sceneImage, while the feedback level and effect volume come from the slot.
    SSceneImage &slot = g_scenes[6];
    slot.header.vbass_sw = 1;
    slot.header.loudness = 3;
    slot.header.ffs_level = 3;
    slot.header.eff_volume = 160;
    slot.in[0].bands[1].freq = 1234;
    slot.in[1].bands[1].freq = 99;
    slot.out[3].routel_dir_volume = 42;
    slot.out[4].routel_dir_volume = 7;

    m_model->LoadFromScene(&slot);
    EXPECT_EQ(m_model->GetVBassSwitch(), 0);
    EXPECT_EQ(m_model->GetLoudness(), 255);
    EXPECT_EQ(m_model->GetFbcMode(), 3);
    // Slot field 160 decodes to step 64, and the slot's own field is left at 160.
    EXPECT_EQ(m_model->GetEffectVolume(), 64);
    EXPECT_EQ(slot.header.eff_volume, 160);
    // The load copies the paired records inside the slot itself: in[1]'s band takes in[0]'s 1234,
    // and out[4] takes out[3]'s 42.
    EXPECT_EQ(slot.in[1].bands[1].freq, 1234);
    EXPECT_EQ(slot.out[4].routel_dir_volume, 42);
}

// ---- The factory image

TEST_F(CAudioDataTest, FactoryImageHoldsProcessorEncodings)
{
    const SSceneImage &img = g_sceneImage;
    // The factory fill leaves music_volume_r at 0; loading takes the right level from
    // music_volume.
    EXPECT_EQ(img.header.music_volume_r, 0);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(img.in[n].drc_threshold, 110); // 0 dB as the processor encodes it
        EXPECT_EQ(img.in[n].drc_ratio, 20);
        // Bands 31 and 32 of the input records are never filled, while the output records do fill
        // them (see FactoryBandFrequencies).
        for (int b : {31, 32}) {
            const SEqBandRecord zero{};
            EXPECT_EQ(std::memcmp(&img.in[n].bands[b], &zero, sizeof zero), 0);
        }
    }
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(img.out[n].drc_threshold, 110);
    // Outputs 3 and 4 get no crossover, compressor, phase, delay or energy data. Only their volume
    // and routing levels are set.
    for (int n : {3, 4}) {
        SCOPED_TRACE(n);
        const SXoverRecord zero{};
        EXPECT_EQ(std::memcmp(&img.out[n].xover, &zero, sizeof zero), 0);
        EXPECT_EQ(img.out[n].drc_switch, 0);
        EXPECT_EQ(img.out[n].drc_threshold, 0);
        EXPECT_EQ(img.out[n].phase_param, 0);
        EXPECT_EQ(img.out[n].delay_time, 0);
        EXPECT_EQ(img.out[n].energy_time, 0);
        EXPECT_EQ(img.out[n].volume, 2000);
        EXPECT_EQ(img.out[n].musicr_volume, 100);
    }
}

TEST_F(CAudioDataTest, FactoryBandFrequencies)
{
    const SSceneImage &img = g_sceneImage;
    struct Case
    {
        const SEqBandRecord *band;
        int freq;
        int type;
    };
    const Case cases[] = {
        {&img.in[0].bands[0], 50, 0},      {&img.in[0].bands[1], 50, 0},
        {&img.in[1].bands[10], 2000, 0},   {&img.in[0].bands[11], 250, 0},
        {&img.in[0].bands[30], 20000, 0},  {&img.in[2].bands[0], 50, 0},
        {&img.in[2].bands[1], 20, 0},      {&img.in[3].bands[15], 16600, 0},
        {&img.in[2].bands[16], 800, 0},    {&img.in[2].bands[30], 20000, 0},
        {&img.out[0].bands[0], 20, 0},     {&img.out[1].bands[1], 50, 0},
        {&img.out[0].bands[31], 20000, 0}, {&img.out[0].bands[32], 20000, 0},
        {&img.out[2].bands[5], 5000, 0},   {&img.out[2].bands[6], 20000, 0},
        {&img.out[3].bands[7], 15000, 0},  {&img.out[4].bands[8], 20000, 0},
        {&img.echo.bands[0], 20, 6},       {&img.echo.bands[2], 900, 0},
        {&img.reverb.bands[3], 2700, 0},   {&img.reverb.bands[4], 20000, 7},
    };
    // Every listed band must share the factory lead, gain and Q values; only freq and type vary.
    // The echo's band 0 has type 6 and the reverb's band 4 has type 7.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.freq);
        EXPECT_EQ(c.band->freq, c.freq);
        EXPECT_EQ(c.band->type, c.type);
        EXPECT_EQ(c.band->lead, 1);
        EXPECT_EQ(c.band->gain, 25600);
        EXPECT_EQ(c.band->q, 100);
    }
}

TEST_F(CAudioDataTest, FactorySlotsHoldOnlyTheArchivedFields)
{
    const SArchivedField *fields = ArchivedFields();
    SSceneImage expected{};
    // Builds the expected slot: a zero image with only the archived fields copied from the current
    // image. Any non-archived field written to a slot then shows up in the memcmp.
    for (int f = 0; f < ARCHIVE_FIELDS_PER_SCENE; ++f)
        SetSceneField(expected, fields[f].offset, GetSceneField(g_sceneImage, fields[f].offset));
    for (int s = 0; s < SCENE_SLOT_COUNT; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(std::memcmp(&g_scenes[s], &expected, sizeof expected), 0);
        // device_mode is among the archived fields, while loudness and pre-gain, both non-zero in
        // the image, must stay 0 in every slot.
        EXPECT_EQ(g_scenes[s].header.device_mode, 1);
        EXPECT_EQ(g_scenes[s].header.loudness, 0);
        EXPECT_EQ(g_scenes[s].header.vbass_pregain, 0);
    }
}

TEST_F(CAudioDataTest, FactoryVolumeFollowsTheOutputDbMode)
{
    // Clearing output 2's dB-mode entry makes the factory fill write 100 to that output's volume,
    // while output 1, still in dB mode, gets 2000.
    g_outputDbMode[2] = 0;
    m_model->LoadFactoryDefaults();
    EXPECT_EQ(g_sceneImage.out[2].volume, 100);
    EXPECT_EQ(g_sceneImage.out[1].volume, 2000);
}

TEST_F(CAudioDataTest, CopyImageToAllScenesCopiesEverything)
{
    // A marker absent from the slots, so the check cannot pass on slots that already matched the
    // image.
    g_sceneImage.header.loudness = 77;
    m_model->CopyImageToAllScenes();
    for (const SSceneImage &slot : g_scenes)
        EXPECT_EQ(std::memcmp(&slot, &g_sceneImage, sizeof slot), 0);
}

TEST_F(CAudioDataTest, FactoryImageMatchesTheFactoryTables)
{
    // The fill alone, on a zero image: the start-up load writes a few fields after it.
    std::memset(&g_sceneImage, 0, sizeof g_sceneImage);
    m_model->LoadFactoryDefaults();
    const SSceneImage &img = g_sceneImage;
    // The header fields the factory sets; every other one is 0.
    const std::map<std::string, std::int32_t> header = {
        {"device_mode", 1},
        {"vbass_lowcutoff_freq", 20},
        {"vbass_highcutoff_freq", 20},
        {"vbass_pregain", 28},
        {"music_volume", 100},
        {"mic1_volume", 100},
        {"mic2_volume", 100},
        {"eff_volume", 100},
        {"dir_volume", 100},
        {"ffs_gain", 100},
        {"ffs_fc", 200},
        {"loudness", 255},
        {"bass_enhance", 255},
    };
    // Reads each header field at its offset within the image. Every field the map does not name
    // must be 0 after a fill on a zero image.
    for (const SHeaderField &f : HEADER_FIELDS) {
        const auto set = header.find(f.name);
        EXPECT_EQ(GetSceneField(img, offsetof(SSceneImage, header) + f.offset),
                  set == header.end() ? 0 : set->second)
            << f.name;
    }

    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const SInChannelRecord &r = img.in[n];
        EXPECT_EQ((std::vector<int>{r.noise_switch, r.noise_hold_time, r.noise_attack_time,
                                    r.noise_release_time, r.start_gate, r.end_gate}),
                  (std::vector<int>{0, 100, 11, 20, 40, 40}));
        EXPECT_EQ((std::vector<int>{r.drc_switch, r.drc_attack_time, r.drc_release_time,
                                    r.drc_ratio, r.drc_knee, r.eq_enable}),
                  (std::vector<int>{1, 119, 140, 20, 0, 1}));
        // Inputs 0 and 1 send 0 to the effect and direct paths; inputs 2 and 3 send 10.
        const int send = n < 2 ? 0 : 10;
        EXPECT_EQ(r.mic_eff_volume, send);
        EXPECT_EQ(r.mic_dir_volume, send);
        EXPECT_EQ(r.mute + r.volume + r.phase_param + r.energy_time + r.spare, 0);
    }
    const SInChannelRecord zeroIn{};
    // The fill writes nothing to inputs 4 to 7.
    for (int n = 4; n < 8; ++n)
        EXPECT_EQ(std::memcmp(&img.in[n], &zeroIn, sizeof zeroIn), 0) << "input " << n;

    const SEchoRecord &e = img.echo;
    EXPECT_EQ(
        (std::vector<int>{e.lr_volume, e.delay, e.decay_repeat, e.hp_freq, e.lp_freq, e.wet_volume,
                          e.dry_volume, e.extra, e.predelay, e.predelay_r_pct, e.delay_r_pct}),
        (std::vector<int>{100, 50, 75, 0, 0, 13, 62, 0, 0, 0, 0}));
    const SReverbRecord &v = img.reverb;
    EXPECT_EQ((std::vector<int>{v.lr_volume, v.roomsize, v.width, v.predelay, v.dir_volume, v.damp,
                                v.hp_freq, v.lp_freq, v.reserved8, v.wet_volume}),
              (std::vector<int>{100, 80, 100, 40, 76, 0, 0, 0, 0, 79}));

    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const SOutChannelRecord &r = img.out[n];
        const SXoverRecord &x = r.xover;
        EXPECT_EQ((std::vector<int>{x.hp_switch, x.hp_code, x.hp_freq, x.hp_gain, x.lp_switch,
                                    x.lp_code, x.lp_freq, x.lp_gain}),
                  (std::vector<int>{0, 1, 20, 0, 0, 0, 20000, 0}));
        EXPECT_EQ((std::vector<int>{r.drc_switch, r.drc_attack_time, r.drc_release_time,
                                    r.drc_ratio, r.drc_knee, r.energy_switch, r.energy_time,
                                    r.delay_time, r.phase_switch, r.phase_param, r.mute}),
                  (std::vector<int>{1, 145, 139, 20, 0, 0, 50, 0, 0, 0, 0}));
    }
    // Volume and all six routing levels are set on outputs 0 to 4, and EQ stays disabled in the
    // image.
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const SOutChannelRecord &r = img.out[n];
        EXPECT_EQ(r.volume, 2000);
        EXPECT_EQ((std::vector<int>{r.routel_dir_volume, r.routel_dir2_volume, r.effl_volume,
                                    r.effr_volume, r.musicl_volume, r.musicr_volume}),
                  (std::vector<int>(6, 100)));
        EXPECT_EQ(r.eq_enable, 0);
    }
}

TEST_F(CAudioDataTest, IdleOutputRecordsHoldOnlyTheIdleBands)
{
    // Output records 5 to 7 receive only what their PEQ bands write when the model is built.
    const int freqs[] = {100, 500, 800, 2000, 5000, 10000, 15000};
    for (int n = 5; n < 8; ++n) {
        SCOPED_TRACE(n);
        SOutChannelRecord expected{};
        for (int b = 0; b < 7; ++b) {
            // Only bands 1 to 7 are copied into an otherwise zero record, so the memcmp fails if
            // anything else in the image record is non-zero.
            expected.bands[b + 1] = g_sceneImage.out[n].bands[b + 1];
            EXPECT_EQ(expected.bands[b + 1].freq, freqs[b]);
            EXPECT_EQ(expected.bands[b + 1].type, EQ_CODE_PEAK);
        }
        EXPECT_EQ(std::memcmp(&g_sceneImage.out[n], &expected, sizeof expected), 0);
    }
}

TEST_F(CAudioDataTest, RoutesBuildTheirChannels)
{
    // Inputs 0 to 3 have 10 or 15 bands and the rest none; outputs 0 and 1 have 12 and the rest 7,
    // so outputs 0 to 2 fit two crossover sections at the end.
    const int inBands[] = {10, 10, 15, 15, 0, 0, 0, 0};
    const COLORREF inColors[] = {0xE3D045, 0xE3D045, 0xE1E2C9, 0xA3A5ED,
                                 0xC385E3, 0x9ABB7B, 0xB392EA, 0x63CA6C};
    const int outBands[] = {12, 12, 7, 7, 7, 7, 7, 7};
    const COLORREF outColors[] = {0x07DBAC, 0xDC8CCD, 0xA7ECAE, 0x85E2C7,
                                  0x8DB5B2, 0x07DBAC, 0x07DBAC, 0x07DBAC};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const CAudioInData *in = m_model->GetInData(i);
        EXPECT_EQ(in->GetBandCount(), inBands[i]);
        EXPECT_EQ(in->GetCurveColor(), inColors[i]);
        EXPECT_EQ(in->GetChannel(), i);
        const CAudioOutData *out = m_model->GetOutData(i);
        EXPECT_EQ(out->GetBandCount(), outBands[i]);
        EXPECT_EQ(out->GetCurveColor(), outColors[i]);
        EXPECT_EQ(out->GetChannel(), i);
        // Main and sub outputs end in their two crossover sections; the others are all PEQ.
        const int last = out->GetBandCount() - 1;
        EXPECT_EQ(out->GetBand(last - 1)->GetType(), i < 3 ? FILTER_XOVER_HP : FILTER_PEQ);
        EXPECT_EQ(out->GetBand(last)->GetType(), i < 3 ? FILTER_XOVER_LP : FILTER_PEQ);
    }
}

TEST_F(CAudioDataTest, WholeSceneCopyChangesNothingOutsideTheImage)
{
    m_model->InitLinkGroups();
    g_fbcBaseFlag = 0;
    g_outputDbMode[1] = 0;
    g_savedEffectVolume = 33;
    const std::vector<int> links(std::begin(g_outLinkGroup), std::end(g_outLinkGroup));
    SSceneImage full;
    // Every byte is set to 0x7F, so the copy must overwrite the whole target. The checks after it
    // show the copy writes only the image and leaves the link groups, the feedback base flag, the
    // output dB modes and the saved effect volume set above untouched.
    std::memset(&full, 0x7F, sizeof full);
    CopySceneImage(g_sceneImage, full);
    CopySceneImage(g_sceneBackup, full);
    EXPECT_EQ(std::memcmp(&g_sceneImage, &full, sizeof full), 0);
    EXPECT_EQ(std::vector<int>(std::begin(g_outLinkGroup), std::end(g_outLinkGroup)), links);
    EXPECT_EQ(g_musicLinkGroup[1], 0);
    EXPECT_EQ(g_micLinkGroup[7], -1);
    EXPECT_EQ(g_fbcBaseFlag, 0);
    EXPECT_EQ(g_outputDbMode[1], 0);
    EXPECT_EQ(g_outputDbMode[0], 1);
    EXPECT_EQ(g_savedEffectVolume, 33);
}

TEST_F(CAudioDataTest, WholeModelOperationsReachEveryChannelAndEffect)
{
    // Calls check on every channel and effect, with the channels' and the effects' expected
    // EQ-enable flag: the effects' flag is the one kind the whole-model write leaves alone.
    auto forEachOwner = [this](auto check, int channelEqFlag, int effectEqFlag) {
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            check(m_model->GetInData(i), channelEqFlag);
            check(m_model->GetOutData(i), channelEqFlag);
        }
        check(m_model->GetEcho(), effectEqFlag);
        check(m_model->GetReverb(), effectEqFlag);
    };

    // The echo and reverb EQ-enable flags start at 7, so the checks show SetAllChangedFlags leaves
    // them there while it sets the channels' flags to the value.
    m_model->GetEcho()->SetEqEnableChanged(7);
    m_model->GetReverb()->SetEqEnableChanged(7);
    for (int value : {1, 0}) {
        SCOPED_TRACE(value);
        m_model->SetAllChangedFlags(value);
        forEachOwner(
            [value](auto *owner, int eqFlag) {
                EXPECT_EQ(owner->GetEqEnableChanged(), eqFlag);
                for (int b = 0; b < owner->GetBandCount(); ++b)
                    EXPECT_EQ(owner->GetBand(b)->GetGainChanged(), value) << "band " << b;
            },
            value, 7);
        EXPECT_EQ(m_model->GetEcho()->GetDelayChanged(), value);
        EXPECT_EQ(m_model->GetReverb()->GetRoomSizeChanged(), value);
    }

    // 0 dB lies 120 px down a 360 px plot (60 px down 180 px); the curve's row adds the 10 px
    // top margin.
    for (auto [height, base] : {std::pair{360, 130}, std::pair{180, 70}}) {
        SCOPED_TRACE(height);
        m_model->SetPlotRect(QRect(0, 0, 700, height));
        // base = base copies the structured binding into the lambda by value; C++17 does not allow
        // a structured binding to be captured by name.
        forEachOwner([base = base](auto *owner, int) { EXPECT_EQ(owner->GetCurveBase(), base); }, 0,
                     0);
    }
}

TEST_F(CAudioDataTest, ExportReachesEveryChannelAndEffect)
{
    // Marks in the model that only the export can carry into a zero scene.
    m_model->GetOutData(7)->GetBand(4)->SetFreq(4321);
    m_model->GetEcho()->GetBand(4)->SetFreq(12345);
    m_model->GetReverb()->GetBand(0)->SetFreq(333);
    m_model->GetInData(3)->GetBand(14)->SetFreq(777);
    // Zero-initialised, so only what ExportToScene writes can appear in it. eq_enable 1 on every
    // channel reflects the channels' default EQ-enable of 1.
    SSceneImage scene{};
    m_model->ExportToScene(&scene);
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(scene.in[n].eq_enable, 1);
        EXPECT_EQ(scene.out[n].eq_enable, 1);
    }
    EXPECT_EQ(scene.in[3].bands[14].freq, 777);
    EXPECT_EQ(scene.out[7].bands[4].freq, 4321);
    EXPECT_EQ(scene.echo.bands[4].freq, 12345);
    EXPECT_EQ(scene.reverb.bands[0].freq, 333);
}
