// sim/firmware.cpp
#include "sim/firmware.h"

#include "sim/protocol.h"

#include <algorithm>

namespace sim {

namespace {

// Payload visitors: the same field list serves both directions, because the processor's
// replies carry every field at the position where the tool's write frame carries it.
class PayloadWriter
{
public:
    // Appends each visited field in visiting order: a byte as one byte, a 16-bit value
    // little-endian, so 0x1234 becomes 34 12.
    explicit PayloadWriter(Bytes &out)
        : m_out(out)
    {
    }
    void operator()(uint8_t value) { m_out.push_back(value); }
    void operator()(uint16_t value)
    {
        m_out.push_back(static_cast<uint8_t>(value & 0xFF));
        m_out.push_back(static_cast<uint8_t>(value >> 8));
    }

private:
    // Holds a reference, so the Bytes it appends to must outlive the writer.
    Bytes &m_out;
};

// Consumes fields from the front of the span in the order and widths PayloadWriter emits them. A
// read that runs short leaves its field untouched and clears m_ok. After that, Ok() stays false
// even if a later, smaller read still fits.
class PayloadReader
{
public:
    explicit PayloadReader(std::span<const uint8_t> in)
        : m_in(in)
    {
    }
    void operator()(uint8_t &value)
    {
        if (m_pos + 1 > m_in.size()) {
            m_ok = false;
            return;
        }
        value = m_in[m_pos++];
    }
    void operator()(uint16_t &value)
    {
        if (m_pos + 2 > m_in.size()) {
            m_ok = false;
            return;
        }
        value = static_cast<uint16_t>(m_in[m_pos] | (m_in[m_pos + 1] << 8));
        m_pos += 2;
    }
    /// Every field read and no byte left over.
    bool Ok() const { return m_ok && m_pos == m_in.size(); }

private:
    // The span does not own its bytes; the frame must stay alive while the reader is used.
    std::span<const uint8_t> m_in;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

/// Visits the fields behind payload byte 0 of the blocks that travel as one single frame.
/// Returns false when the block has no such form for this selector (or, with `write`, no
/// write form at all).
template <class V>
bool VisitSingleBlock(Scene &scene, uint8_t command, uint8_t selector, bool write, V &v)
{
    // Either optional may be empty. Each case below checks the lookup it needs, and a selector
    // that fits none of them makes the call return false.
    const auto in = InputFromCode(selector);
    const auto out = OutputFromCode(selector);
    // On a write, the incoming byte at this position is read into this local and thrown away, so
    // its value is never checked.
    uint8_t fixedOne = 1;
    switch (command) {
    case BLOCK_VBASS: {
        if (selector != CODE_VBASS)
            return false;
        VirtualBass &x = scene.vbass;
        v(x.on), v(x.lowCutoff), v(x.highCutoff), v(x.intensity), v(x.preGain);
        return true;
    }
    case BLOCK_EFFECT_PARAMS: {
        if (selector != CODE_EFFECT)
            return false;
        EffectParams &x = scene.effectParams;
        v(x.echoExtra), v(x.reverbDamp), v(x.roomSize), v(x.width), v(x.echoPreDelay);
        v(x.echoDelay), v(x.echoPreDelayRightPct), v(x.echoDelayRightPct), v(x.echoDecay);
        v(x.echoDry), v(x.echoWet), v(x.reverbDry), v(x.reverbWet), v(x.reverbPreDelay);
        return true;
    }
    // Voice is read-only: a write returns false, so HandleWrite changes nothing.
    case BLOCK_VOICE:
        if (write || selector != CODE_VOICE)
            return false;
        v(scene.voice.on), v(scene.voice.value);
        return true;
    case BLOCK_FBC: {
        if (selector != CODE_FBC)
            return false;
        FeedbackControl &x = scene.fbc;
        v(x.on), v(x.gain), v(x.freqCode), v(x.phase), v(x.level);
        return true;
    }
    case BLOCK_VOLUME:
        // Master codes are tested before output codes. On a write, the incoming mute byte is read
        // into the local `mute` and dropped.
        if (const auto m = MasterFromCode(selector)) {
            // A master has no mute of its own: the byte is always 0 on the wire.
            uint8_t mute = 0;
            v(fixedOne), v(mute), v(scene.masters[*m].dbMode), v(scene.masters[*m].value);
            return true;
        }
        if (!out)
            return false;
        v(fixedOne), v(scene.outputs[*out].mute), v(scene.outputs[*out].dbMode);
        v(scene.outputs[*out].volume);
        return true;
    case BLOCK_DELAY:
        if (!out)
            return false;
        v(scene.outputs[*out].delaySwitch), v(scene.outputs[*out].delay);
        return true;
    case BLOCK_PHASE:
        if (!out)
            return false;
        v(scene.outputs[*out].phaseSwitch), v(scene.outputs[*out].phase);
        return true;
    case BLOCK_HIGH_PASS:
    case BLOCK_LOW_PASS: {
        if (!out)
            return false;
        // High and low pass share one field layout; only the command decides which crossover of
        // the output is visited.
        Crossover &x =
            command == BLOCK_HIGH_PASS ? scene.outputs[*out].highPass : scene.outputs[*out].lowPass;
        v(x.enable), v(x.code), v(x.freq);
        return true;
    }
    case BLOCK_NOISE_GATE: {
        if (!in)
            return false;
        NoiseGate &x = scene.inputs[*in].gate;
        v(x.on), v(x.hold), v(x.attack), v(x.release), v(x.startLevel), v(x.endLevel);
        return true;
    }
    case BLOCK_DRC: {
        if (!in && !out)
            return false;
        // When the selector gives an input, that input's compressor is used; the output lookup is
        // consulted only when there is no input.
        Compressor &x = in ? scene.inputs[*in].drc : scene.outputs[*out].drc;
        v(x.on), v(x.attack), v(x.release), v(x.threshold), v(x.ratio), v(x.knee);
        return true;
    }
    case BLOCK_ENERGY: {
        // Energy is read-only, like voice.
        if (write || (!in && !out))
            return false;
        Energy &x = in ? scene.inputs[*in].energy : scene.outputs[*out].energy;
        v(x.on), v(x.time);
        return true;
    }
    default:
        return false;
    }
}

// The band number is not part of EqBand. It travels in `record`, third on the wire, between enable
// and gain.
void VisitChannelBand(EqBand &band, uint8_t &record, auto &v)
{
    v(band.lead), v(band.enable), v(record), v(band.gain), v(band.freq), v(band.q), v(band.type);
}

// Effect bands use a different order: enable first, then band number and effect number, and freq
// before gain. `lead` is not on the wire.
void VisitEffectBand(EqBand &band, uint8_t &record, uint8_t &effect, auto &v)
{
    v(band.enable), v(record), v(effect), v(band.freq), v(band.gain), v(band.q), v(band.type);
}

struct BulkKind
{
    uint8_t command;
    uint8_t selector;
    std::size_t size;
};

// Every read request answered in bulk, with the size the tool expects for it.
constexpr BulkKind BULK_KINDS[] = {
    {BLOCK_EFFECT_VOLUME, CODE_EFFECT, 72},
    {BLOCK_EFFECT_EQ, CODE_EFFECT, 360},
    {BLOCK_EQ, CODE_MUSIC_L, 432},
    {BLOCK_EQ, CODE_MIC1, 612},
    {BLOCK_EQ, CODE_MIC2, 612},
    {BLOCK_EQ, CODE_OUT_L, 1188},
    {BLOCK_EQ, CODE_OUT_R, 1188},
    {BLOCK_EQ, CODE_SUB, 252},
    {BLOCK_EQ, CODE_OTG_L, 324},
    {BLOCK_MIXER, CODE_MIX_INPUT, 108},
    {BLOCK_MIXER, CODE_MIX_OUTPUT, 216},
};

/// Total size of the bulk answer to a read request, or 0 when it is answered by one frame.
std::size_t BulkReplySize(uint8_t command, uint8_t selector)
{
    // Linear search. A pair that is not listed gives 0, which HandleRead takes to mean one single
    // frame.
    for (const BulkKind &kind : BULK_KINDS)
        if (kind.command == command && kind.selector == selector)
            return kind.size;
    return 0;
}

// A bulk record is laid out like a 36-byte frame of its own, so that each field stands at the
// offset it has in a single frame of the same block.
void AppendRecord(Bytes &reply, uint8_t command, const Bytes &payload)
{
    // The record starts zeroed, so a short payload leaves zero padding, and a longer one is cut to
    // BULK_RECORD − FRAME_OVERHEAD bytes. With its own length byte and checksum, each record also
    // passes FrameDecoder as a frame.
    Bytes record(BULK_RECORD, 0);
    record[0] = START_BYTE;
    record[1] = static_cast<uint8_t>(BULK_RECORD);
    record[2] = CLASS_DSP_REPLY;
    record[3] = command;
    std::copy_n(payload.begin(), std::min(payload.size(), BULK_RECORD - FRAME_OVERHEAD),
                record.begin() + 4);
    record.back() = FrameChecksum(record);
    reply.insert(reply.end(), record.begin(), record.end());
}

// Mixer rows carry a fixed byte behind the row number: 3 on the microphone rows, 6 on the
// output rows.
Bytes MixerRowPayload(uint8_t selector, uint8_t row, std::span<const uint8_t> levels)
{
    // The whole payload is prefilled with 100, so any byte after the copied levels stays 100.
    Bytes payload(15, 100);
    payload[0] = selector;
    payload[1] = row;
    payload[2] = selector == CODE_MIX_INPUT ? 3 : 6;
    std::copy(levels.begin(), levels.end(), payload.begin() + 3);
    return payload;
}

Bytes BulkReply(const Scene &scene, uint8_t command, uint8_t selector, std::size_t size)
{
    // Worked with 36-byte records: an output EQ of 1188 gives 33 records, the effect EQ of 360
    // gives 10, and the mixer's 108 and 216 give 3 and 6 rows.
    const std::size_t records = size / BULK_RECORD;
    Bytes reply;
    reply.reserve(size);
    for (std::size_t r = 0; r < records; ++r) {
        // Each payload begins with the selector, as in a single frame, and the visitors append
        // after it.
        Bytes payload{selector};
        PayloadWriter w(payload);
        auto index = static_cast<uint8_t>(r);
        switch (command) {
        case BLOCK_EQ: {
            const auto in = InputFromCode(selector);
            const std::vector<EqBand> &bands =
                in ? scene.inputs[*in].bands : scene.outputs[*OutputFromCode(selector)].bands;
            // A channel with fewer bands than records is padded with default bands, so the reply
            // always reaches the size the tool expects.
            EqBand band = r < bands.size() ? bands[r] : EqBand{};
            VisitChannelBand(band, index, w);
            break;
        }
        case BLOCK_EFFECT_EQ: {
            // Five bands per effect: for example, r = 7 gives effect 1, band 2.
            auto effect = static_cast<uint8_t>(r / 5);
            auto record = static_cast<uint8_t>(r % 5);
            EqBand band = scene.effects[effect].eq[record];
            VisitEffectBand(band, record, effect, w);
            break;
        }
        case BLOCK_EFFECT_VOLUME: {
            const Effect &effect = scene.effects[r];
            w(index), w(effect.volumeLeft), w(effect.volumeRight);
            // Selector, index and two 16-bit volumes make 6 bytes; padding to 14 adds the 8 zero
            // bytes that HandleWrite demands on the way in.
            payload.resize(14, 0);
            break;
        }
        case BLOCK_MIXER:
            payload = selector == CODE_MIX_INPUT
                          ? MixerRowPayload(selector, index, scene.micMix[r])
                          : MixerRowPayload(selector, index, scene.routeMix[r]);
            break;
        }
        AppendRecord(reply, command, payload);
    }
    return reply;
}

} // namespace

// Built from device state alone; HandleMcu also sends it as the confirmation of a password write.
Bytes Firmware::MusicSourceReport() const
{
    const uint8_t source = m_state.device.musicSource;
    return EncodeFrame(CLASS_MCU_REPLY, MCU_INPUT_SOURCE, std::span(&source, 1));
}

Bytes Firmware::Handle(std::span<const uint8_t> frame)
{
    // A frame is dropped before any parsing when it is too short, has the wrong start byte, has a
    // length byte that differs from its real size, or fails its checksum. Such frames get an empty
    // reply and change no state.
    if (frame.size() < FRAME_OVERHEAD || frame[0] != START_BYTE || frame[1] != frame.size()
        || FrameChecksum(frame) != frame.back())
        return {};
    const uint8_t command = frame[3];
    // The payload is everything between the four header bytes and the trailing checksum.
    const std::span<const uint8_t> payload = frame.subspan(4, frame.size() - FRAME_OVERHEAD);
    switch (frame[2]) {
    case CLASS_DSP_READ:
        return HandleRead(command, payload);
    case CLASS_DSP_WRITE:
        // A write never gets an answer, whether it took effect or not; HandleWrite's result is
        // dropped here.
        HandleWrite(command, payload);
        return {};
    case CLASS_MCU:
        return HandleMcu(command, payload);
    default:
        return {};
    }
}

Bytes Firmware::HandleRead(uint8_t command, std::span<const uint8_t> payload)
{
    // A read carries exactly one byte, the selector.
    if (payload.size() != 1)
        return {};
    const uint8_t selector = payload[0];
    // Bulk kinds are tried first. Anything else goes through the single-frame visitor with write
    // set to false, and a block it does not know gets no reply.
    if (const std::size_t size = BulkReplySize(command, selector))
        return BulkReply(m_state.current, command, selector, size);

    Bytes reply{selector};
    PayloadWriter w(reply);
    if (!VisitSingleBlock(m_state.current, command, selector, false, w))
        return {};
    return EncodeFrame(CLASS_DSP_REPLY, command, reply);
}

bool Firmware::HandleWrite(uint8_t command, std::span<const uint8_t> payload)
{
    if (payload.empty())
        return false;
    const uint8_t selector = payload[0];
    PayloadReader r(payload.subspan(1));
    // The write works on a copy of the scene and commits it only at the end, so a payload that
    // fails any check leaves the current scene as it was.
    Scene scene = m_state.current;

    switch (command) {
    case BLOCK_EQ: {
        const auto in = InputFromCode(selector);
        const auto out = OutputFromCode(selector);
        if (!in && !out)
            return false;
        std::vector<EqBand> &bands = in ? scene.inputs[*in].bands : scene.outputs[*out].bands;
        EqBand band;
        uint8_t record = 0;
        VisitChannelBand(band, record, r);
        // The band number must point at a band the channel already has; a write cannot grow the
        // vector.
        if (!r.Ok() || record >= bands.size())
            return false;
        bands[record] = band;
        break;
    }
    case BLOCK_EFFECT_EQ: {
        EqBand band;
        uint8_t record = 0;
        uint8_t effect = 0;
        VisitEffectBand(band, record, effect, r);
        if (selector != CODE_EFFECT || !r.Ok() || effect > EFFECT_REVERB || record >= 5)
            return false;
        // `lead` is not in the effect wire layout, so the stored value is carried over instead of
        // the default.
        band.lead = scene.effects[effect].eq[record].lead;
        scene.effects[effect].eq[record] = band;
        break;
    }
    case BLOCK_EFFECT_VOLUME: {
        uint8_t effect = 0;
        uint16_t left = 0;
        uint16_t right = 0;
        r(effect), r(left), r(right);
        // Eight zero bytes of padding follow the two volumes.
        if (selector != CODE_EFFECT || payload.size() != 14 || effect > EFFECT_REVERB)
            return false;
        scene.effects[effect].volumeLeft = left;
        scene.effects[effect].volumeRight = right;
        break;
    }
    case BLOCK_MIXER: {
        // Byte 1 is the row; the levels start at byte 3.
        const bool micRows = selector == CODE_MIX_INPUT;
        const std::size_t rows = micRows ? MIC_MIX_ROWS : ROUTE_MIX_ROWS;
        const std::size_t levels = micRows ? 2 : ROUTE_LEVELS;
        // The payload is 15 bytes, laid out as in MixerRowPayload. Byte 2 is not checked, and only
        // `levels` bytes are copied: 2 for microphone rows, ROUTE_LEVELS for route rows.
        if ((!micRows && selector != CODE_MIX_OUTPUT) || payload.size() != 15 || payload[1] >= rows)
            return false;
        uint8_t *row =
            micRows ? scene.micMix[payload[1]].data() : scene.routeMix[payload[1]].data();
        std::copy_n(payload.begin() + 3, levels, row);
        break;
    }
    case BLOCK_DEVICE_MODE:
        // The device mode belongs to the control MCU, not to a scene.
        m_state.device.deviceMode = selector;
        // This returns before the commit below, so the scene copy is discarded and only the device
        // mode changes.
        return true;
    default:
        // The remaining blocks use the single-frame layout with write set to true, which refuses
        // read-only blocks. Ok() also rejects trailing bytes.
        if (!VisitSingleBlock(scene, command, selector, true, r) || !r.Ok())
            return false;
        break;
    }
    m_state.current = std::move(scene);
    return true;
}

Bytes Firmware::HandleMcu(uint8_t command, std::span<const uint8_t> payload)
{
    Device &device = m_state.device;
    const auto reply = [](uint8_t cmd, Bytes data) {
        return EncodeFrame(CLASS_MCU_REPLY, cmd, data);
    };
    // True only for a payload of exactly one byte equal to `expected`.
    const auto arg = [&](uint8_t expected) {
        return payload.size() == 1 && payload[0] == expected;
    };
    switch (command) {
    case MCU_POLL:
        return arg(0x06) ? MusicSourceReport() : Bytes{};
    case MCU_USAGE:
        // The usage reply is dspLoad, a zero byte, then memoryLoad.
        return payload.empty() ? reply(MCU_USAGE, {device.dspLoad, 0, device.memoryLoad}) : Bytes{};
    case MCU_VOLUME_LIMIT:
        // The payload must match the stored limits in length, and is then either the query or a
        // complete replacement of every limit.
        if (payload.size() != device.volumeLimits.size())
            return {};
        // The query is recognised by FF FF, which no volume code can be.
        if (payload[0] == 0xFF && payload[1] == 0xFF)
            return reply(MCU_VOLUME_LIMIT,
                         Bytes(device.volumeLimits.begin(), device.volumeLimits.end()));
        std::copy(payload.begin(), payload.end(), device.volumeLimits.begin());
        return {};
    case MCU_SCENE_NUMBER:
        return arg(0xFF) ? reply(MCU_SCENE_NUMBER, {device.currentScene}) : Bytes{};
    case MCU_DELAY_LOCK:
        return arg(0xFF) ? reply(MCU_DELAY_LOCK, {device.delayLock}) : Bytes{};
    case MCU_VERSION:
        // The version goes out low byte first.
        return arg(0x00) ? reply(MCU_VERSION, {static_cast<uint8_t>(device.mcuVersion & 0xFF),
                                               static_cast<uint8_t>(device.mcuVersion >> 8)})
                         : Bytes{};
    case MCU_BASS_ENHANCE_STATE:
        return arg(0x00) ? reply(MCU_BASS_ENHANCE_STATE, {device.bassEnhance}) : Bytes{};
    case MCU_LOUDNESS_STATE:
        return arg(0x00) ? reply(MCU_LOUDNESS_STATE, {device.loudness}) : Bytes{};
    case MCU_IDENTIFY:
        // The identity answer is the one the processor sends in the tool's own class.
        return arg(0x00) ? EncodeFrame(CLASS_MCU, MCU_IDENTIFY, device.identity) : Bytes{};
    case MCU_SET_PASSWORD:
        if (payload.size() != device.password.size())
            return {};
        std::copy(payload.begin(), payload.end(), device.password.begin());
        // The tool keeps the password frame queued until some reply arrives; confirming with
        // the source report echoes nothing of the password back over the line.
        return MusicSourceReport();
    case MCU_INPUT_SOURCE:
        // A source above 9, or a payload of the wrong size, is ignored without a reply.
        if (payload.size() == 1 && payload[0] <= 9)
            device.musicSource = payload[0];
        return {};
    case MCU_SET_BASS_ENHANCE:
    case MCU_SET_LOUDNESS:
    case MCU_SET_BTL_MODE:
    case MCU_SET_TEMPERATURE:
        if (payload.size() == 1) {
            // One case serves four one-byte settings; the chained conditional picks the field, and
            // temperature is the fallback.
            uint8_t &target = command == MCU_SET_BASS_ENHANCE ? device.bassEnhance
                              : command == MCU_SET_LOUDNESS   ? device.loudness
                              : command == MCU_SET_BTL_MODE   ? device.btlMode
                                                              : device.temperature;
            target = payload[0];
        }
        return {};
    case MCU_SAVE_SCENE:
        // Slots are numbered from 1 on the wire and stored from 0: slot 1 is scenes[0]. Slot 0 and
        // slots above SCENE_SLOTS are ignored.
        if (payload.size() == 1 && payload[0] >= 1 && payload[0] <= SCENE_SLOTS)
            m_state.scenes[payload[0] - 1] = m_state.current;
        return {};
    case MCU_LOAD_SCENE:
        if (payload.size() == 1 && payload[0] >= 1 && payload[0] <= SCENE_SLOTS) {
            m_state.current = m_state.scenes[payload[0] - 1];
            // Only a load updates currentScene, the value MCU_SCENE_NUMBER reports; saving and
            // factory loading leave it as it was.
            device.currentScene = payload[0];
        }
        return {};
    case MCU_LOAD_FACTORY:
        if (payload.empty())
            m_state.current = m_state.factory;
        return {};
    default:
        return {};
    }
}

} // namespace sim
