/*
 * Builds and keeps the parameter model behind the processor's settings: two route objects each own
 * eight channel objects for the program's whole life, next to the echo, the reverb and the
 * device-wide values. FillFactoryImage writes a complete factory SSceneImage. LoadFactoryDefaults,
 * LoadFromScene, ExportToScene and Serialize move data between that model, the current image
 * g_sceneImage and the sixteen scene slots in g_scenes, always under CSceneImageLock. The
 * device-wide setters store the model value, raise its change flag and, where an image field
 * exists, write the processor's encoding into g_sceneImage. Loading the archive parses the whole
 * file before any slot is touched, so a bad file leaves every slot as it was.
 */
#include "model/audiodata.h"

#include "globaldefinelib/conversions.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "model/mastervolume.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/archive.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// These start values are the same ones InitLinkGroups writes back, so the pages see the same links
// whether or not that call has run.
int g_musicLinkGroup[2] = {0, 0};
int g_micLinkGroup[8] = {0, 1, -1, -1, -1, -1, -1, -1};
int g_outLinkGroup[8] = {0, 1, -1, 1, 1, -1, -1, -1};

namespace {

// One colour per input channel, indexed like the input route; CreateChannels applies every entry,
// while the output table skips its zero entries.
constexpr COLORREF IN_CURVE_COLORS[ROUTE_CHANNEL_COUNT] = {0xE3D045, 0xE3D045, 0xE1E2C9, 0xA3A5ED,
                                                           0xC385E3, 0x9ABB7B, 0xB392EA, 0x63CA6C};

// Curve colours of the outputs; 0: the channel keeps its own colour.
constexpr COLORREF OUT_CURVE_COLORS[ROUTE_CHANNEL_COUNT] = {0x07DBAC, 0xDC8CCD, 0xA7ECAE, 0x85E2C7,
                                                            0x8DB5B2, 0,        0,        0};

// Makes a flat, enabled band in device encodings: the 0 dB gain index and the unity Q index both
// go through their converters, and the frequency and filter code are stored as given.
void FillBand(SEqBandRecord &band, int freq, int type)
{
    band.lead = 1;
    band.enable = 1;
    band.gain = EqGainToDevice(EQ_GAIN_INDEX_0DB);
    band.q = EqQToDevice(EQ_Q_INDEX_UNITY);
    band.freq = freq;
    band.type = type;
}

int Hz(double tableEntry)
{
    return static_cast<int>(tableEntry); // the tables hold whole numbers; truncation as stored
}

// Gate and compressor factory values of an input record, in the processor's encodings like
// every other value in the image.
void FillInputDynamics(SInChannelRecord &r)
{
    r.noise_switch = 0;
    r.noise_hold_time = 100;
    r.noise_attack_time = 11;
    r.noise_release_time = 20;
    r.start_gate = 40;
    r.end_gate = 40;
    // The gate starts off and the compressor on; only the threshold goes through a converter,
    // while the times, ratio and gate levels are already raw device codes.
    r.drc_switch = 1;
    r.drc_attack_time = 119;
    r.drc_release_time = 140;
    r.drc_threshold = CompThresholdToDevice(0);
    r.drc_ratio = 20;
    r.drc_knee = 0;
    r.eq_enable = 1;
}

// Sets every route and mix level of an output to the same value, 100.
void FillOutputRoutes(SOutChannelRecord &r)
{
    r.routel_dir_volume = 100;
    r.routel_dir2_volume = 100;
    r.effl_volume = 100;
    r.effr_volume = 100;
    r.musicl_volume = 100;
    r.musicr_volume = 100;
}

// Writes exactly indices 0..4: a low shelf at 20 Hz, three peaks at the first three entries of
// g_effectEqFreqs, and a high shelf at 20 kHz.
void FillEffectBands(SEqBandRecord (&bands)[EFFECT_BAND_RECORDS])
{
    FillBand(bands[0], 20, EQ_CODE_LOW_SHELF);
    for (int r = 1; r <= 3; ++r)
        FillBand(bands[r], Hz(g_effectEqFreqs[r - 1]), EQ_CODE_PEAK);
    FillBand(bands[4], 20000, EQ_CODE_HIGH_SHELF);
}

void FillFactoryImage(SSceneImage &img)
{
    SSceneHeader &h = img.header;
    h.device_mode = 1;
    h.vbass_sw = 0;
    h.vbass_lowcutoff_freq = 20;
    h.vbass_highcutoff_freq = 20;
    h.vbass_intensity = 0;
    h.vbass_pregain = 28;
    // 100 is the processor's volume-table value of step 40.
    h.music_volume = 100;
    h.mic1_volume = 100;
    h.mic2_volume = 100;
    h.eff_volume = 100;
    h.dir_volume = 100;
    h.music_source = 0;
    h.voc_switch = 0;
    h.voc_val = 0;
    h.ffs_switch = 0;
    h.ffs_gain = 100;
    h.ffs_fc = 200;
    h.ffs_phase = 0;
    h.ffs_level = 0;
    h.loudness = 255;
    h.bass_enhance = 255;
    h.vbass_flag = 0;

    // Inputs 0 and 1 are the music channels, and all other scanned inputs are microphones; this
    // choice picks both the band count and the frequency table.
    for (int n = 0; n < SCANNED_INPUTS; ++n) {
        SInChannelRecord &r = img.in[n];
        const bool music = n < 2;
        const int own = music ? MUSIC_EQ_FREQ_COUNT : INPUT_EQ_FREQ_COUNT;
        const double *ownFreqs = music ? g_musicEqFreqs : g_inputEqFreqs;
        for (int b = 0; b <= 30; ++b) {
            // Bands 1..own read ownFreqs[b - 1], while band 0 and every band above own read
            // g_outputEqFreqs[b] at the same index b, so g_outputEqFreqs must hold at least 31
            // entries.
            const double f = (b >= 1 && b <= own) ? ownFreqs[b - 1] : g_outputEqFreqs[b];
            FillBand(r.bands[b], Hz(f), EQ_CODE_PEAK);
        }
        FillInputDynamics(r);
        // Only microphone records get the effect and direct send levels; the music records keep
        // whatever img already held in those fields.
        if (!music) {
            r.mic_eff_volume = 10;
            r.mic_dir_volume = 10;
        }
    }

    FillEffectBands(img.echo.bands);
    FillEffectBands(img.reverb.bands);
    SEchoRecord &e = img.echo;
    e.lr_volume = 100;
    e.delay = 50;
    e.decay_repeat = 75;
    e.wet_volume = 13;
    e.dry_volume = 62;
    e.predelay = 0;
    e.predelay_r_pct = 0;
    e.delay_r_pct = 0;
    SReverbRecord &v = img.reverb;
    v.lr_volume = 100;
    v.roomsize = 80;
    v.width = 100;
    v.predelay = 40;
    v.dir_volume = 76;
    v.damp = 0;
    v.wet_volume = 79;

    for (int n = 0; n < SCANNED_OUTPUTS; ++n) {
        SOutChannelRecord &r = img.out[n];
        // The first and last band records are fixed at 20 Hz and 20 kHz, and the ones between take
        // the table in order; with 10 band records, last is 9 and bands 1..8 read freqs[0..7].
        const int last = OUT_CHANNEL_LAYOUT[n].bandRecords - 1;
        const double *freqs = n < 2 ? g_outputEqFreqs : g_smallOutputEqFreqs;
        FillBand(r.bands[0], 20, EQ_CODE_PEAK);
        for (int b = 1; b < last; ++b)
            FillBand(r.bands[b], Hz(freqs[b - 1]), EQ_CODE_PEAK);
        FillBand(r.bands[last], 20000, EQ_CODE_PEAK);

        // Only layouts with crossovers get crossover, compressor, energy, delay and phase
        // defaults; the other outputs leave those fields of img unchanged.
        if (OUT_CHANNEL_LAYOUT[n].crossovers) {
            r.xover.hp_switch = 0;
            r.xover.hp_code = 1;
            r.xover.hp_freq = 20;
            r.xover.lp_switch = 0;
            r.xover.lp_code = 0;
            r.xover.lp_freq = 20000;
            r.drc_switch = 1;
            r.drc_attack_time = 145;
            r.drc_release_time = 139;
            r.drc_threshold = 110;
            r.drc_ratio = 20;
            r.drc_knee = 0;
            r.energy_switch = 0;
            r.energy_time = 50;
            r.delay_time = 0;
            r.phase_switch = 0;
            r.phase_param = 0;
        }
        r.mute = 0;
        // OutputInDbMode(n) chooses which of the two volume encodings the factory value uses.
        r.volume = OutputInDbMode(n) ? 2000 : 100;
        FillOutputRoutes(r);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Routes

CAudioInRoute::CAudioInRoute()
{
    // All eight channels exist from construction on, so GetChannel is valid for any index 0..7
    // until destruction.
    CreateChannels();
}

CAudioInRoute::~CAudioInRoute()
{
    DeleteChannels();
}

void CAudioInRoute::CreateChannels()
{
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i) {
        auto channel = std::make_unique<CAudioInData>();
        // An input whose layout has no model bands gets no EQ, but it still receives its colour
        // and channel index.
        if (const int bands = IN_CHANNEL_LAYOUT[i].modelBands; bands > 0)
            channel->InitEq(EQ_OWNER_INPUT, i, bands, 0);
        channel->SetCurveColor(IN_CURVE_COLORS[i]);
        channel->SetChannel(i);
        m_channels.push_back(std::move(channel));
    }
}

void CAudioInRoute::DeleteChannels()
{
    // Clearing the vector destroys every channel through its unique_ptr; any pointer returned
    // earlier by GetChannel dangles afterwards.
    m_channels.clear();
}

CAudioInData *CAudioInRoute::GetChannel(int i) const
{
    // at() throws std::out_of_range for an index past the end, and a negative i becomes a huge
    // size_t, so it throws too.
    return m_channels.at(std::size_t(i)).get();
}

int CAudioInRoute::GetCount() const
{
    return int(m_channels.size());
}

// Walks this route's count and copies channel by channel, so other must be non-null and hold at
// least as many channels.
void CAudioInRoute::CopyFrom(const CAudioInRoute *other)
{
    for (int i = 0; i < GetCount(); ++i)
        GetChannel(i)->CopyFrom(other->GetChannel(i));
}

void CAudioInRoute::LoadChannelFromScene(SSceneImage *scene, int i)
{
    GetChannel(i)->LoadFromScene(scene);
}

// Channels are written or read in index order, so a stored archive reads back only into a route
// with the same channel order.
void CAudioInRoute::Serialize(CArchive &ar)
{
    for (int i = 0; i < GetCount(); ++i)
        GetChannel(i)->Serialize(ar);
}

CAudioOutRoute::CAudioOutRoute()
{
    CreateChannels();
}

CAudioOutRoute::~CAudioOutRoute()
{
    DeleteChannels();
}

void CAudioOutRoute::CreateChannels()
{
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i) {
        auto channel = std::make_unique<CAudioOutData>();
        if (OUT_CURVE_COLORS[i] != 0)
            channel->SetCurveColor(OUT_CURVE_COLORS[i]);
        const SChannelLayout &layout = OUT_CHANNEL_LAYOUT[i];
        // Unlike inputs, every output gets InitEq, and the last argument is 0 for crossover
        // layouts and 1 for the others.
        channel->InitEq(EQ_OWNER_OUTPUT, i, layout.modelBands, layout.crossovers ? 0 : 1);
        channel->SetChannel(i);
        m_channels.push_back(std::move(channel));
    }
}

void CAudioOutRoute::DeleteChannels()
{
    m_channels.clear();
}

CAudioOutData *CAudioOutRoute::GetChannel(int i) const
{
    return m_channels.at(std::size_t(i)).get();
}

int CAudioOutRoute::GetCount() const
{
    return int(m_channels.size());
}

void CAudioOutRoute::CopyFrom(const CAudioOutRoute *other)
{
    for (int i = 0; i < GetCount(); ++i)
        GetChannel(i)->CopyFrom(other->GetChannel(i));
}

void CAudioOutRoute::LoadChannelFromScene(SSceneImage *scene, int i)
{
    GetChannel(i)->LoadFromScene(scene);
}

void CAudioOutRoute::Serialize(CArchive &ar)
{
    for (int i = 0; i < GetCount(); ++i)
        GetChannel(i)->Serialize(ar);
}

// ---------------------------------------------------------------------------------------------
// CAudioData

CAudioData::CAudioData() = default;

CAudioData::~CAudioData()
{
    // Clears the password bytes before the object's memory is released.
    WipePassword();
}

CAudioInData *CAudioData::GetInData(int i) const
{
    return m_inRoute.GetChannel(i);
}

CAudioOutData *CAudioData::GetOutData(int i) const
{
    return m_outRoute.GetChannel(i);
}

void CAudioData::LoadFactoryDefaults()
{
    // The whole factory image goes into g_sceneImage, but each slot receives only the archived
    // fields, so its other fields keep their previous contents.
    CSceneImageLock lock;
    FillFactoryImage(g_sceneImage);
    const SArchivedField *fields = ArchivedFields();
    for (SSceneImage &slot : g_scenes) {
        for (int f = 0; f < ARCHIVE_FIELDS_PER_SCENE; ++f)
            SetSceneField(slot, fields[f].offset, GetSceneField(g_sceneImage, fields[f].offset));
    }
}

void CAudioData::CopyImageToAllScenes()
{
    CSceneImageLock lock;
    for (SSceneImage &slot : g_scenes)
        CopySceneImage(slot, g_sceneImage);
}

void CAudioData::LoadFromScene(SSceneImage *scene)
{
    CSceneImageLock lock;
    // Virtual bass, loudness and bass enhance come from the current image g_sceneImage and not
    // from scene; the feedback level and the masters come from scene.
    const SSceneHeader &cur = g_sceneImage.header;
    m_vbassSwitch = cur.vbass_sw;
    m_vbassLowPassFreq = cur.vbass_lowcutoff_freq;
    m_vbassHighPassFreq = cur.vbass_highcutoff_freq;
    m_vbassIntensity = cur.vbass_intensity;
    m_vbassPreGain = VBassPreGainFromDevice(cur.vbass_pregain);
    m_loudness = cur.loudness;
    m_bassEnhance = cur.bass_enhance;

    const SSceneHeader &h = scene->header;
    m_fbcMode = h.ffs_level;

    // The master fields keep the processor's values: writing steps back would make each
    // reload convert them again (100 -> 40 -> 18).
    // Every master of a fader takes the value of the one the fader shows.
    for (int m = 0; m < MASTER_VOLUME_COUNT; ++m) {
        const int shown = StripMaster(MASTER_VOLUMES[m].strip);
        m_masterVolumes[m] = MasterModelValue(shown, h.*MASTER_VOLUMES[shown].field);
    }
    // g_savedEffectVolume receives the effect master's model value, after the shown-fader
    // substitution above.
    g_savedEffectVolume = m_masterVolumes[MASTER_EFFECT];

    // This writes into the caller's scene: the right music record becomes a copy of the left one
    // before loading, so both music channels load the same settings; OTG right is treated the same
    // way below.
    scene->in[IN_CH_MUSIC_R] = scene->in[IN_CH_MUSIC_L];
    // Only channels inside these index ranges are reloaded; any others keep their current model
    // values.
    for (int i = IN_CH_MUSIC_L; i <= IN_CH_MIC2; ++i)
        m_inRoute.LoadChannelFromScene(scene, i);
    scene->out[OUT_CH_OTG_R] = scene->out[OUT_CH_OTG_L];
    for (int i = OUT_CH_MAIN_L; i <= OUT_CH_OTG_R; ++i)
        m_outRoute.LoadChannelFromScene(scene, i);
    m_echo.LoadFromScene(scene);
    m_reverb.LoadFromScene(scene);
}

void CAudioData::ExportToScene(SSceneImage *scene)
{
    CSceneImageLock lock;
    // Only the channels, echo and reverb write here; device-wide values reach the image through
    // the setters' mirroring instead.
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i)
        GetInData(i)->ExportToScene(scene);
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i)
        GetOutData(i)->ExportToScene(scene);
    m_echo.ExportToScene(scene);
    m_reverb.ExportToScene(scene);
}

// The scene-request and virtual-bass flags are left untouched; every other flag here and in each
// channel and effect gets value.
void CAudioData::SetAllChangedFlags(int value)
{
    m_masterVolumeChanged.fill(value);
    m_volumeLimitsChanged = value;
    m_passwordChanged = value;
    m_loudnessChanged = value;
    m_bassEnhanceChanged = value;
    m_musicSourceChanged = value;
    m_fbcModeChanged = value;
    m_deviceModeChanged = value;
    m_spareChanged = value;
    m_btlModeChanged = value;
    m_tempThresholdChanged = value;
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i)
        GetInData(i)->SetAllChangedFlags(value);
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i)
        GetOutData(i)->SetAllChangedFlags(value);
    m_echo.SetAllChangedFlags(value);
    m_reverb.SetAllChangedFlags(value);
}

void CAudioData::SetPlotRect(const QRect &plot)
{
    // The plot size is cached here and then passed on to every channel and both effects, so all
    // curves use the same rectangle.
    m_plotHeight = plot.height();
    m_plotWidth = plot.width();
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i)
        GetInData(i)->SetPlotRect(plot);
    for (int i = 0; i < ROUTE_CHANNEL_COUNT; ++i)
        GetOutData(i)->SetPlotRect(plot);
    m_echo.SetPlotRect(plot);
    m_reverb.SetPlotRect(plot);
}

// Restores the start tables: both music entries are 0 and therefore linked, the microphone pair is
// 0 and 1 with -1 elsewhere, and the output table is copied whole.
void CAudioData::InitLinkGroups()
{
    std::fill(std::begin(g_musicLinkGroup), std::end(g_musicLinkGroup), 0);
    std::fill(std::begin(g_micLinkGroup), std::end(g_micLinkGroup), -1);
    g_micLinkGroup[0] = 0;
    g_micLinkGroup[1] = 1;
    constexpr int OUT_GROUPS[8] = {0, 1, -1, 1, 1, -1, -1, -1};
    std::copy(std::begin(OUT_GROUPS), std::end(OUT_GROUPS), g_outLinkGroup);
}

void CAudioData::Serialize(CArchive &ar)
{
    const SArchivedField *fields = ArchivedFields();
    if (ar.IsStoring()) {
        // Snapshot under the lock, write after releasing it.
        std::vector<std::int32_t> values;
        // Store path: the values are copied into this vector while the lock is held, and the
        // archive writes happen after the lock is released, so slow I/O never holds the lock.
        values.reserve(std::size_t(ARCHIVE_FIELDS_PER_SCENE) * SCENE_SLOT_COUNT);
        {
            CSceneImageLock lock;
            for (const SSceneImage &slot : g_scenes) {
                for (int f = 0; f < ARCHIVE_FIELDS_PER_SCENE; ++f)
                    values.push_back(GetSceneField(slot, fields[f].offset));
            }
        }
        for (std::int32_t v : values)
            ar << v;
        return;
    }

    // The whole file first: a file of any other size changes no slot.
    QByteArray bytes = ar.ReadUpTo(ARCHIVE_BYTES + 1);
    if (bytes.size() < ARCHIVE_BYTES)
        throw CArchiveException(CArchiveException::END_OF_FILE,
                                "the scene archive is shorter than 16 scenes");
    if (bytes.size() > ARCHIVE_BYTES)
        throw CArchiveException(CArchiveException::WRONG_SIZE,
                                "the scene archive is longer than 16 scenes");
    // The values are parsed from this in-memory copy, and the lock is taken only after parsing, so
    // a throw up to here changes no slot.
    CArchive in(&bytes, CArchive::load);
    std::vector<std::int32_t> values(std::size_t(ARCHIVE_FIELDS_PER_SCENE) * SCENE_SLOT_COUNT);
    for (std::int32_t &v : values)
        in >> v;

    // A fresh factory image supplies each field's factory value to LoadedArchiveValue, next to the
    // value read from the file.
    auto factory = std::make_unique<SSceneImage>();
    FillFactoryImage(*factory);
    CSceneImageLock lock;
    // k runs continuously across slots, so field f of slot s is values[s ×
    // ARCHIVE_FIELDS_PER_SCENE + f], in the same order the store path wrote them.
    std::size_t k = 0;
    for (SSceneImage &slot : g_scenes) {
        for (int f = 0; f < ARCHIVE_FIELDS_PER_SCENE; ++f, ++k)
            SetSceneField(slot, fields[f].offset,
                          LoadedArchiveValue(fields[f], values[k],
                                             GetSceneField(*factory, fields[f].offset)));
    }
}

// ---------------------------------------------------------------------------------------------
// Device-wide setters

void CAudioData::SetDeviceMode(int mode)
{
    // StoreAndMirror takes the model field, its flag, the image field, the model value and the
    // device value; the device mode is mirrored unchanged.
    StoreAndMirror(m_deviceMode, m_deviceModeChanged, g_sceneImage.header.device_mode, mode, mode);
}

void CAudioData::SetLoadScene(int scene)
{
    // A scene request has no image field, so only the value and its flag change.
    m_loadScene = scene;
    m_loadSceneChanged = 1;
}

void CAudioData::SetSaveScene(int scene)
{
    m_saveScene = scene;
    m_saveSceneChanged = 1;
}

void CAudioData::SetBtlMode(int mode)
{
    StoreAndMirror(m_btlMode, m_btlModeChanged, g_sceneImage.header.btl_mode, mode,
                   BtlModeToDevice(mode));
}

void CAudioData::SetTempThreshold(int index)
{
    StoreAndMirror(m_tempThreshold, m_tempThresholdChanged, g_sceneImage.header.temp_limit, index,
                   TempThresholdToDevice(index));
}

void CAudioData::SetMusicSource(int source)
{
    StoreAndMirror(m_musicSource, m_musicSourceChanged, g_sceneImage.header.music_source, source,
                   source);
}

void CAudioData::SetFbcMode(int mode)
{
    // The mode and flag are stored before the check, so a mode with no frequency code (code < 0)
    // still raises the flag but leaves the image's feedback block unchanged.
    m_fbcMode = mode;
    m_fbcModeChanged = 1;
    CSceneImageLock lock;
    const int code = FbcFreqCode(mode, g_fbcBaseFlag != 0);
    if (code < 0)
        return;
    SSceneHeader &h = g_sceneImage.header;
    // Mode 0 turns the block off and any other mode turns it on; gain and phase are reset each
    // time, and the level holds the mode itself.
    h.ffs_switch = mode == 0 ? 0 : 1;
    h.ffs_gain = 100;
    h.ffs_fc = code;
    h.ffs_phase = 0;
    h.ffs_level = mode;
}

void CAudioData::SetMasterVolume(int master, int volume)
{
    // Writes through the pointer-to-member in MASTER_VOLUMES; master is not range-checked, so it
    // must be a valid EMasterVolume.
    StoreAndMirror(m_masterVolumes[master], m_masterVolumeChanged[master],
                   g_sceneImage.header.*MASTER_VOLUMES[master].field, volume,
                   MasterDeviceValue(master, volume));
}

void CAudioData::SetLoudness(int loudness)
{
    // Unlike the mirroring setters, this leaves g_sceneImage.header.loudness as it was, and
    // LoadFromScene takes loudness from that header; SetBassEnhance behaves the same way.
    m_loudness = loudness;
    m_loudnessChanged = 1;
}

void CAudioData::SetBassEnhance(int bassEnhance)
{
    m_bassEnhance = bassEnhance;
    m_bassEnhanceChanged = 1;
}

void CAudioData::SetVBassSwitch(int on)
{
    StoreAndMirror(m_vbassSwitch, m_vbassSwitchChanged, g_sceneImage.header.vbass_sw, on, on);
}

void CAudioData::SetVBassLowPassFreq(int hz)
{
    StoreAndMirror(m_vbassLowPassFreq, m_vbassLowPassFreqChanged,
                   g_sceneImage.header.vbass_lowcutoff_freq, hz, hz);
}

void CAudioData::SetVBassHighPassFreq(int hz)
{
    StoreAndMirror(m_vbassHighPassFreq, m_vbassHighPassFreqChanged,
                   g_sceneImage.header.vbass_highcutoff_freq, hz, hz);
}

void CAudioData::SetVBassIntensity(int percent)
{
    StoreAndMirror(m_vbassIntensity, m_vbassIntensityChanged, g_sceneImage.header.vbass_intensity,
                   percent, percent);
}

void CAudioData::SetVBassPreGain(int db)
{
    // The image holds the device encoding, and LoadFromScene turns it back with
    // VBassPreGainFromDevice.
    StoreAndMirror(m_vbassPreGain, m_vbassPreGainChanged, g_sceneImage.header.vbass_pregain, db,
                   VBassPreGainToDevice(db));
}

void CAudioData::SetVolumeLimits(int musicStart, int musicEnd, int micStart, int micEnd,
                                 int effectStart, int effectEnd, int directStart, int directEnd)
{
    // Order: start and end pairs for music, mic, effect and direct, the order GetVolumeLimits
    // returns them in.
    m_volumeLimits = {musicStart,  musicEnd,  micStart,    micEnd,
                      effectStart, effectEnd, directStart, directEnd};
    m_volumeLimitsChanged = 1;
}

void CAudioData::SetPassword(int b0, int b1, int b2, int b3)
{
    m_password = {b0, b1, b2, b3};
    m_passwordChanged = 1;
}

void CAudioData::WipePassword()
{
    // Through a volatile pointer so the stores are kept even where nothing reads them after.
    volatile int *bytes = m_password.data();
    for (std::size_t i = 0; i < m_password.size(); ++i)
        bytes[i] = 0;
}
