#include "link/command.h"

#include "link/frame.h"
#include "link/senddata.h"
#include "model/mastervolume.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/messages.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include <string.h>

std::atomic<std::uint8_t> g_retryCount{0};
std::atomic<int> g_exportAllMode{-1};
std::atomic<int> g_exportSceneSlot{0};
std::uint8_t g_devicePassword[4] = {};
std::atomic<int> g_devicePasswordValid{0};
std::atomic<int> g_delayLock{0};
std::atomic<int> g_routeLock{0};

/// A message for the main window, posted once the lock is released.
struct SReplyPost
{
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

namespace {

constexpr std::uint8_t FILL_BYTE = 0x20;

/// Byte k of the frame, the notation the decoders read best in.
std::int32_t B(const std::uint8_t *b, int k)
{
    return b[k];
}

/// Signed little-endian 16-bit value at bytes k, k + 1.
std::int32_t S16(const std::uint8_t *b, int k)
{
    return std::int16_t(std::uint16_t(b[k] | (b[k + 1] << 8)));
}

/// Input record of the channel codes 6, 0, 1 (music left, microphones), -1 for any other.
int InputRecordOf(std::uint8_t selector)
{
    switch (selector) {
    case DEV_CH_MUSIC_L:
        return 0;
    case DEV_CH_MIC1:
        return 2;
    case DEV_CH_MIC2:
        return 3;
    default:
        return -1;
    }
}

/// Outputs 0..2 by channel code, with codes below 9 read as 9 and above 11 as 11.
int ClampedOutput(std::uint8_t selector)
{
    return std::clamp<int>(selector, DEV_CH_OUT_L, DEV_CH_SUB) - DEV_CH_OUT_L;
}

SInChannelRecord &In(int record)
{
    return g_sceneImage.in[record];
}

SOutChannelRecord &Out(int record)
{
    return g_sceneImage.out[record];
}

template <typename Record> void DecodeDrc(Record &r, const std::uint8_t *b)
{
    r.drc_switch = B(b, 5);
    r.drc_attack_time = S16(b, 6);
    r.drc_release_time = S16(b, 8);
    r.drc_threshold = S16(b, 10);
    r.drc_ratio = S16(b, 12);
    r.drc_knee = B(b, 14);
}

template <typename Record> void DecodeEnergy(Record &r, const std::uint8_t *b)
{
    r.energy_switch = B(b, 5);
    r.energy_time = S16(b, 6);
}

template <typename Record> void DecodePhase(Record &r, const std::uint8_t *b)
{
    r.phase_switch = B(b, 5);
    r.phase_param = B(b, 6);
}

template <typename Record> void DecodeDelay(Record &r, const std::uint8_t *b)
{
    r.delay_switch = B(b, 5);
    r.delay_time = S16(b, 6);
}

void DecodeVBass(const std::uint8_t *b, SReplyPost &)
{
    SSceneHeader &h = g_sceneImage.header;
    h.vbass_flag = 1;
    h.vbass_sw = B(b, 5);
    h.vbass_lowcutoff_freq = S16(b, 6);
    h.vbass_highcutoff_freq = S16(b, 8);
    h.vbass_intensity = B(b, 10);
    h.vbass_pregain = B(b, 11);
}

void DecodeEffectParams(const std::uint8_t *b, SReplyPost &)
{
    SEchoRecord &echo = g_sceneImage.echo;
    SReverbRecord &reverb = g_sceneImage.reverb;
    echo.extra = B(b, 5);
    reverb.damp = B(b, 6);
    reverb.roomsize = B(b, 7);
    reverb.width = B(b, 8);
    echo.predelay = S16(b, 9);
    echo.delay = S16(b, 11);
    echo.predelay_r_pct = B(b, 13);
    echo.delay_r_pct = B(b, 14);
    echo.decay_repeat = B(b, 15);
    echo.dry_volume = B(b, 16);
    echo.wet_volume = B(b, 17);
    reverb.dir_volume = B(b, 18);
    reverb.wet_volume = B(b, 19);
    reverb.predelay = S16(b, 20);
}

void DecodeVoice(const std::uint8_t *b, SReplyPost &)
{
    g_sceneImage.header.voc_switch = B(b, 5);
    g_sceneImage.header.voc_val = B(b, 6);
}

void DecodeVolume(const std::uint8_t *b, SReplyPost &)
{
    // The processor reports a fader's master once, in dB mode or not for all of the fader's
    // masters; a report of any other code is an output's.
    for (int strip = 0; strip < MASTER_STRIP_COUNT; ++strip) {
        const SMasterVolume &shown = MASTER_VOLUMES[StripMaster(strip)];
        if (shown.code != b[4])
            continue;
        g_sceneImage.header.*shown.field = S16(b, 8);
        for (int m = 0; m < MASTER_VOLUME_COUNT; ++m) {
            if (MASTER_VOLUMES[m].strip == strip)
                g_volumeDbMode[m] = B(b, 7);
        }
        return;
    }
    const int out = ClampedOutput(b[4]);
    Out(out).mute = B(b, 6);
    Out(out).volume = S16(b, 8);
    g_outputDbMode[out] = B(b, 7);
}

// Phase and delay with code 0 land on the music input record, unlike every other decoder that
// reads code 0 as microphone 1; nothing asks the processor for them.
void DecodeDelayReply(const std::uint8_t *b, SReplyPost &)
{
    if (b[4] == 0)
        DecodeDelay(In(0), b);
    else
        DecodeDelay(Out(ClampedOutput(b[4])), b);
}

void DecodePhaseReply(const std::uint8_t *b, SReplyPost &)
{
    if (b[4] == 0)
        DecodePhase(In(0), b);
    else
        DecodePhase(Out(ClampedOutput(b[4])), b);
}

void DecodeNoiseGate(const std::uint8_t *b, SReplyPost &)
{
    SInChannelRecord &r = In(std::max(InputRecordOf(b[4]), 0));
    r.noise_switch = B(b, 5);
    r.noise_hold_time = S16(b, 6);
    r.noise_attack_time = S16(b, 8);
    r.noise_release_time = S16(b, 10);
    r.start_gate = B(b, 12);
    r.end_gate = B(b, 13);
}

void DecodeEnergyReply(const std::uint8_t *b, SReplyPost &)
{
    const int in = InputRecordOf(b[4]);
    if (in >= 0)
        DecodeEnergy(In(in), b);
    else
        DecodeEnergy(Out(ClampedOutput(b[4])), b);
}

void DecodeHighPass(const std::uint8_t *b, SReplyPost &)
{
    SXoverRecord &x = Out(ClampedOutput(b[4])).xover;
    x.hp_switch = B(b, 5);
    x.hp_code = B(b, 6);
    x.hp_freq = S16(b, 7);
    g_retryCount = 0;
}

void DecodeLowPass(const std::uint8_t *b, SReplyPost &)
{
    SXoverRecord &x = Out(ClampedOutput(b[4])).xover;
    x.lp_switch = B(b, 5);
    x.lp_code = B(b, 6);
    x.lp_freq = S16(b, 7);
}

struct SFbcLevel
{
    std::int32_t frequencyCode;
    int baseFlag;
    std::int32_t level;
    std::int32_t storedCode;
};

// The frequency codes of both code families; 30 is an old code for 40.
constexpr SFbcLevel FBC_LEVELS[] = {
    {170, 0, 1, 170}, {140, 0, 2, 140}, {110, 0, 3, 110}, {200, 1, 0, 200},
    {70, 1, 1, 70},   {40, 1, 2, 40},   {30, 1, 2, 40},   {10, 1, 3, 10},
};

void DecodeFbc(const std::uint8_t *b, SReplyPost &)
{
    SSceneHeader &h = g_sceneImage.header;
    h.ffs_switch = B(b, 5);
    h.ffs_gain = B(b, 6);
    h.ffs_fc = B(b, 7);
    h.ffs_phase = B(b, 8);
    if (h.ffs_switch == 0) {
        g_fbcBaseFlag = 1;
        h.ffs_level = 0;
        return;
    }
    g_fbcBaseFlag = 0;
    h.ffs_level = 0;
    for (const SFbcLevel &row : FBC_LEVELS) {
        if (row.frequencyCode == h.ffs_fc) {
            g_fbcBaseFlag = row.baseFlag;
            h.ffs_level = row.level;
            h.ffs_fc = row.storedCode;
            return;
        }
    }
}

void DecodeDrcReply(const std::uint8_t *b, SReplyPost &)
{
    const int in = InputRecordOf(b[4]);
    if (in >= 0)
        DecodeDrc(In(in), b);
    else
        DecodeDrc(Out(ClampedOutput(b[4])), b);
    g_retryCount = 0;
}

void DecodeUsage(const std::uint8_t *b, SReplyPost &post)
{
    g_retryCount = 0;
    post = {WM_DEVICE_USAGE, WPARAM(b[4]), LPARAM(b[6])};
}

void DecodeVolumeLimits(const std::uint8_t *b, SReplyPost &)
{
    for (int i = 0; i < 8; ++i)
        g_sceneImage.header.volume_limit[i] = B(b, 4 + i);
}

constexpr std::uint8_t MUSIC_SOURCE_MAX = 9;

void DecodeMusicSource(const std::uint8_t *b, SReplyPost &post)
{
    g_retryCount = 0;
    // The music page has sources 0..9 only; a larger report would select nothing there.
    if (b[4] <= MUSIC_SOURCE_MAX)
        post = {WM_MUSIC_SOURCE, WPARAM(b[4]), 0};
}

void DecodeSceneNumber(const std::uint8_t *b, SReplyPost &)
{
    g_sceneImage.header.device_scene = B(b, 4);
}

void DecodeDelayLock(const std::uint8_t *b, SReplyPost &)
{
    g_delayLock = B(b, 4);
}

void DecodePasswordReport(const std::uint8_t *b, SReplyPost &)
{
    std::memcpy(g_devicePassword, b + PASSWORD_OFFSET, PASSWORD_LENGTH);
    g_devicePasswordValid = 1;
}

void DecodeVersion(const std::uint8_t *b, SReplyPost &)
{
    g_sceneImage.header.mcu_version = B(b, 4) + 256 * B(b, 5);
}

void DecodeBassEnhance(const std::uint8_t *b, SReplyPost &)
{
    g_sceneImage.header.bass_enhance = B(b, 4);
}

void DecodeLoudness(const std::uint8_t *b, SReplyPost &)
{
    g_sceneImage.header.loudness = B(b, 4);
}

void DecodeIdentify(const std::uint8_t *b, SReplyPost &)
{
    if (b[4] == DEVICE_KIND_ROUTE_LOCKED[0] && b[5] == DEVICE_KIND_ROUTE_LOCKED[1])
        g_routeLock = 1;
}

/// One kind of single reply. minTotal is the shortest frame that holds every byte the decoder
/// reads (its highest offset plus the checksum): a shorter one is damaged, not decodable.
struct SSingleReply
{
    std::uint8_t frameClass;
    std::uint8_t command;
    int minTotal;
    void (*decode)(const std::uint8_t *b, SReplyPost &post);
};

constexpr SSingleReply SINGLE_REPLIES[] = {
    {FRAME_DSP_REPLY, DSP_VBASS, 13, DecodeVBass},
    {FRAME_DSP_REPLY, DSP_EFFECT_PARAMS, 23, DecodeEffectParams},
    {FRAME_DSP_REPLY, DSP_VOICE, 8, DecodeVoice},
    {FRAME_DSP_REPLY, DSP_VOLUME, 11, DecodeVolume},
    {FRAME_DSP_REPLY, DSP_DELAY, 9, DecodeDelayReply},
    {FRAME_DSP_REPLY, DSP_NOISE_GATE, 15, DecodeNoiseGate},
    {FRAME_DSP_REPLY, DSP_ENERGY, 9, DecodeEnergyReply},
    {FRAME_DSP_REPLY, DSP_PHASE, 8, DecodePhaseReply},
    {FRAME_DSP_REPLY, DSP_HIGH_PASS, 10, DecodeHighPass},
    {FRAME_DSP_REPLY, DSP_LOW_PASS, 10, DecodeLowPass},
    {FRAME_DSP_REPLY, DSP_FBC, 10, DecodeFbc},
    {FRAME_DSP_REPLY, DSP_DRC, 16, DecodeDrcReply},
    {FRAME_MCU_REPLY, MCU_USAGE, 8, DecodeUsage},
    {FRAME_MCU_REPLY, MCU_VOLUME_LIMIT, 13, DecodeVolumeLimits},
    {FRAME_MCU_REPLY, MCU_INPUT_SOURCE, 6, DecodeMusicSource},
    {FRAME_MCU_REPLY, MCU_SCENE_NUMBER, 6, DecodeSceneNumber},
    {FRAME_MCU_REPLY, MCU_DELAY_LOCK, 6, DecodeDelayLock},
    {FRAME_MCU_REPLY, MCU_PASSWORD_REPORT, 9, DecodePasswordReport},
    {FRAME_MCU_REPLY, MCU_VERSION, 7, DecodeVersion},
    {FRAME_MCU_REPLY, MCU_BASS_ENHANCE_STATE, 6, DecodeBassEnhance},
    {FRAME_MCU_REPLY, MCU_LOUDNESS_STATE, 6, DecodeLoudness},
    {FRAME_MCU, MCU_IDENTIFY, 7, DecodeIdentify},
};

const SSingleReply *FindSingleReply(std::uint8_t frameClass, std::uint8_t command)
{
    for (const SSingleReply &kind : SINGLE_REPLIES) {
        if (kind.frameClass == frameClass && kind.command == command)
            return &kind;
    }
    return nullptr;
}

/// Record r of a bulk reply.
const std::uint8_t *Record(const std::uint8_t *b, int r)
{
    return b + r * BULK_RECORD_SIZE;
}

void DecodeChannelBand(SEqBandRecord &band, const std::uint8_t *rec)
{
    band.lead_copy = B(rec, 5);
    band.lead = B(rec, 5);
    band.enable = B(rec, 6);
    band.gain = S16(rec, 8);
    band.freq = S16(rec, 10);
    band.q = S16(rec, 12);
    band.type = B(rec, 14);
}

// The effect band frame carries the frequency before the gain.
void DecodeEffectBand(SEqBandRecord &band, const std::uint8_t *rec)
{
    band.enable = B(rec, 5);
    band.freq = S16(rec, 8);
    band.gain = S16(rec, 10);
    band.q = S16(rec, 12);
    band.type = B(rec, 14);
}

/// Band records of the channel whose EQ a 0x0A bulk reply carries.
SEqBandRecord *ChannelBands(std::uint8_t selector)
{
    switch (selector) {
    case DEV_CH_MUSIC_L:
        return In(0).bands;
    case DEV_CH_MIC1:
        return In(2).bands;
    case DEV_CH_MIC2:
        return In(3).bands;
    case DEV_CH_OUT_L:
        return Out(0).bands;
    case DEV_CH_OUT_R:
        return Out(1).bands;
    case DEV_CH_SUB:
        return Out(2).bands;
    case DEV_CH_OTG_L:
        return Out(3).bands;
    default:
        return nullptr;
    }
}

/// The output record of each row of the output mixer reply; row 3 feeds no output.
constexpr int MIX_ROW_OUTPUT[] = {0, 1, 2, -1, 3, 4};

void DecodeOutputMix(const std::uint8_t *b)
{
    for (int row = 0; row < int(std::size(MIX_ROW_OUTPUT)); ++row) {
        if (MIX_ROW_OUTPUT[row] < 0)
            continue;
        const std::uint8_t *rec = Record(b, row);
        SOutChannelRecord &r = Out(MIX_ROW_OUTPUT[row]);
        r.routel_dir_volume = B(rec, 7);
        r.routel_dir2_volume = B(rec, 8);
        r.effl_volume = B(rec, 9);
        r.effr_volume = B(rec, 10);
        r.musicl_volume = B(rec, 11);
        r.musicr_volume = B(rec, 12);
    }
}

/// The output mixer is the last reply of every read-all and of every scene of an all-scenes read.
void CompleteRead(SReplyPost &post)
{
    const int mode = g_exportAllMode;
    if (mode == -1) {
        post = {WM_DEVICE_SYNCED, 0, 0};
        return;
    }
    if (mode != 0)
        return;
    const int scene = g_exportSceneSlot;
    CopySceneImage(g_scenes[std::clamp(scene - 1, 0, SCENE_SLOT_COUNT - 1)], g_sceneImage);
    if (scene == SCENE_SLOT_COUNT) {
        CopySceneImage(g_sceneImage, g_sceneBackup);
        post = {WM_ALL_SCENES_READ, 0, 0};
    }
}

void DecodeBulk(const std::uint8_t *b, int total, SReplyPost &post)
{
    const int records = total / BULK_RECORD_SIZE;
    switch (b[3]) {
    case DSP_EFFECT_VOLUME:
        g_sceneImage.echo.lr_volume = B(Record(b, 0), 6);
        g_sceneImage.reverb.lr_volume = B(Record(b, 1), 6);
        break;
    case DSP_EFFECT_EQ:
        for (int r = 0; r < records; ++r) {
            SEqBandRecord *bands =
                r < EFFECT_BAND_RECORDS ? g_sceneImage.echo.bands : g_sceneImage.reverb.bands;
            DecodeEffectBand(bands[r % EFFECT_BAND_RECORDS], Record(b, r));
        }
        break;
    case DSP_EQ:
        if (SEqBandRecord *bands = ChannelBands(b[4])) {
            for (int r = 0; r < std::min(records, SCENE_BAND_RECORDS); ++r)
                DecodeChannelBand(bands[r], Record(b, r));
        }
        break;
    case DSP_MIXER:
        if (b[4] == MIX_INPUT) {
            In(2).mic_dir_volume = B(Record(b, 0), 7);
            In(3).mic_dir_volume = B(Record(b, 1), 8);
            In(2).mic_eff_volume = B(Record(b, 2), 7);
            In(3).mic_eff_volume = B(Record(b, 2), 8);
        } else {
            DecodeOutputMix(b);
            CompleteRead(post);
        }
        break;
    default:
        break;
    }
}

/// Whether the pump keeps this frame at the head until an answer comes.
bool AwaitsReply(const CSendData &data)
{
    switch (data.GetCommandTag()) {
    case BT_CONNECT_DEVICE:
    case BT_SAVE_SCENE_FILE_ALL:
    case BT_LINK_STATUS:
        return true;
    case BT_NORMAL:
        return data.GetNoReply() == 0;
    default:
        return false;
    }
}

} // namespace

CCommand::CCommand()
{
    FillBuffers();
}

CCommand::~CCommand()
{
    ClearQueue();
    WipePassword();
}

int CCommand::AddSendData(std::unique_ptr<CSendData> data)
{
    CSceneImageLock lock;
    m_queue.push_back(std::move(data));
    return int(m_queue.size()) - 1;
}

CSendData *CCommand::GetHead()
{
    CSceneImageLock lock;
    return m_queue.empty() ? nullptr : m_queue.front().get();
}

int CCommand::GetQueueCount()
{
    CSceneImageLock lock;
    return int(m_queue.size());
}

void CCommand::AckHead()
{
    CSceneImageLock lock;
    if (!m_queue.empty())
        m_queue.erase(m_queue.begin());
    ResetReceive();
}

void CCommand::PopHead()
{
    CSceneImageLock lock;
    if (!m_queue.empty())
        m_queue.erase(m_queue.begin());
    else
        ResetChunkBuffer();
}

void CCommand::ClearQueue()
{
    CSceneImageLock lock;
    // Head first, as the frames were queued.
    for (std::unique_ptr<CSendData> &data : m_queue)
        data.reset();
    m_queue.clear();
    ResetReceive();
}

void CCommand::ResetReceive()
{
    CSceneImageLock lock;
    m_heldCount = 0;
    m_payloadLength = 0;
    FillBuffers();
    // The copy of a handled password report outlives the buffers otherwise.
    if (IsPasswordFrame(m_frame.frameClass, m_frame.command))
        explicit_bzero(m_frame.payload, PASSWORD_LENGTH);
}

void CCommand::FillBuffers()
{
    std::memset(m_receiveBuf.get(), FILL_BYTE, RECEIVE_BUFFER_SIZE);
    std::memset(m_chunkBuf.get(), FILL_BYTE, RECEIVE_BUFFER_SIZE);
}

void CCommand::ResetChunkBuffer()
{
    CSceneImageLock lock;
    m_heldCount = 0;
    m_payloadLength = 0;
}

void CCommand::ResetAll()
{
    CSceneImageLock lock;
    FillBuffers();
    WipePassword();
}

void CCommand::WipePassword()
{
    CSceneImageLock lock;
    explicit_bzero(&m_frame, sizeof m_frame);
    explicit_bzero(g_devicePassword, sizeof g_devicePassword);
    g_devicePasswordValid = 0;
}

std::uint8_t CCommand::ComputeChecksum()
{
    CSceneImageLock lock;
    return FrameChecksum(m_frame, m_payloadLength);
}

void CCommand::MarkHeadForResend()
{
    CSceneImageLock lock;
    if (!m_queue.empty() && m_queue.front()) {
        m_queue.front()->SetSendPending(1);
        m_queue.front()->SetRewriteAsked(true);
    }
}

int CCommand::ParseReceived(const std::uint8_t *chunk, int length)
{
    if (chunk == nullptr)
        return 0;
    while (length > 0) {
        const int piece = std::min(length, RECEIVE_BUFFER_SIZE);
        SReplyPost post;
        {
            CSceneImageLock lock;
            std::memcpy(m_chunkBuf.get(), chunk, std::size_t(piece));
            // Bytes that start no frame are dropped as they come, so only a held frame of a
            // kind nobody handles can fill the buffer; it goes to make room.
            if (m_heldCount + piece > RECEIVE_BUFFER_SIZE)
                m_heldCount = 0;
            std::memcpy(m_receiveBuf.get() + m_heldCount, chunk, std::size_t(piece));
            m_heldCount += piece;
            TakeFrames(post);
        }
        // Posted, never sent: the reader thread must not wait for the window.
        if (post.msg != 0)
            PostMessage(AfxGetMainWnd(), post.msg, post.wParam, post.lParam);
        chunk += piece;
        length -= piece;
    }
    return 0;
}

void CCommand::TakeFrames(SReplyPost &post)
{
    // Five bytes before any decision: the length byte and the bulk selector (byte 4) are both
    // needed to know how long the frame is.
    while (m_heldCount >= FRAME_OVERHEAD) {
        const std::uint8_t *b = m_receiveBuf.get();
        int total = b[2] == FRAME_DSP_REPLY ? BulkReplySize(b[3], b[4]) : 0;
        const bool bulk = total > 0;
        if (bulk) {
            g_retryCount = 0;
        } else if (b[0] != FRAME_START || b[1] < FRAME_OVERHEAD) {
            DropToNextStart();
            continue;
        } else {
            total = b[1];
        }
        if (m_heldCount < total)
            return;

        m_frame.start = b[0];
        m_frame.length = b[1];
        m_frame.frameClass = b[2];
        m_frame.command = b[3];
        std::memcpy(m_frame.payload, b + 4, std::size_t(total - FRAME_OVERHEAD));
        m_frame.checksum = b[total - 1];
        m_payloadLength = total - FRAME_OVERHEAD;

        // Bulk replies carry no usable checksum.
        if (bulk) {
            DecodeBulk(b, total, post);
            FinishReply(b);
            return;
        }
        const SSingleReply *kind = FindSingleReply(b[2], b[3]);
        // Volume-limit answers are taken without a checksum test; every other kind is tested.
        const bool checked = !(b[2] == FRAME_MCU_REPLY && b[3] == MCU_VOLUME_LIMIT);
        if (checked && m_frame.checksum != FrameChecksum(m_frame, m_payloadLength)) {
            RejectFrame();
            return;
        }
        // A kind nobody handles stays held until the pump resets the receive state.
        if (kind == nullptr)
            return;
        if (total < kind->minTotal) {
            RejectFrame();
            return;
        }
        kind->decode(b, post);
        FinishReply(b);
        return;
    }
}

void CCommand::RejectFrame()
{
    ResetReceive();
    MarkHeadForResend();
}

void CCommand::FinishReply(const std::uint8_t *b)
{
    // A reply that answers nothing waiting (a late duplicate after a resend, an unsolicited
    // report) must not take the next request with it.
    if (AnswersHead(b))
        AckHead();
    else
        ResetReceive();
}

bool CCommand::AnswersHead(const std::uint8_t *b) const
{
    if (m_queue.empty() || !m_queue.front())
        return false;
    const CSendData &head = *m_queue.front();
    const std::uint8_t *h = head.GetData();
    if (h == nullptr || head.GetLength() < FRAME_OVERHEAD || !AwaitsReply(head))
        return false;
    switch (h[2]) {
    case FRAME_DSP_READ:
        return b[2] == FRAME_DSP_REPLY && b[3] == h[3]
               && (head.GetLength() == FRAME_OVERHEAD || b[4] == h[4]);
    case FRAME_MCU:
        // Which reply follows the poll or the password frame is the processor's choice, so
        // any handled reply counts as their answer.
        if (h[3] == MCU_POLL || h[3] == MCU_SET_PASSWORD)
            return true;
        if (h[3] == MCU_IDENTIFY)
            return b[2] == FRAME_MCU && b[3] == MCU_IDENTIFY;
        return b[2] == FRAME_MCU_REPLY && b[3] == h[3];
    default:
        return false;
    }
}

void CCommand::DropToNextStart()
{
    const auto *next = static_cast<const std::uint8_t *>(
        std::memchr(m_receiveBuf.get() + 1, FRAME_START, std::size_t(m_heldCount - 1)));
    const int kept = next ? m_heldCount - int(next - m_receiveBuf.get()) : 0;
    if (kept > 0)
        std::memmove(m_receiveBuf.get(), next, std::size_t(kept));
    m_heldCount = kept;
}
