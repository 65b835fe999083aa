// Write frames of one input or output channel (class F1). Each builder returns null for a
// channel or band that the processor has no slot for; every caller stays in range.

#include "globaldefinelib/conversions.h"
#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "model/sceneimage.h"

namespace {

// The band fields of DSP_EQ from bytes 4 to 10: gain, frequency, Q, type code.
CFramePayload &AppendBand(CFramePayload &p, const CFilter &band)
{
    // Gain and Q are stored as indexes and converted; the frequency goes out as the filter stores
    // it.
    return p.Word(EqGainToDevice(band.GetGainIndex()))
        .Word(band.GetFreq())
        .Word(EqQToDevice(band.GetQIndex()))
        .Byte(BandTypeCode(band.GetType()));
}

// The same fields straight from the image, which holds them already in the wire encoding.
CFramePayload &AppendBand(CFramePayload &p, const SEqBandRecord &record)
{
    return p.Word(record.gain).Word(record.freq).Word(record.q).Byte(record.type);
}

// One builder serves inputs and outputs, since both channel classes offer the same compressor
// getters. The on flag and the knee are single bytes; attack, release, threshold and ratio are
// words.
template <class TChannel> CFramePayload DrcPayload(int code, const TChannel &ch)
{
    CFramePayload p;
    p.Byte(code)
        .Byte(ch.GetCompOn())
        .Word(ch.GetCompAttack())
        .Word(ch.GetCompRelease())
        .Word(CompThresholdToDevice(ch.GetCompThreshold()))
        .Word(CompRatioToDevice(ch.GetCompRatio()))
        .Byte(ch.GetCompKnee());
    return p;
}

// Passed to Fill after the values that a mixer row actually sets.
constexpr int MIXER_ROW_FILL = 100;
// The inputs whose direct and effect levels the mic mixer frames carry.
constexpr int MIC1_INPUT = 2;
constexpr int MIC2_INPUT = 3;

// The blocks of the main and sub outputs only: they come with the crossovers.
bool HasOutputBlocks(int channel)
{
    return OutputLayout(channel).crossovers;
}

} // namespace

// Shared by input and output EQ. The payload holds the channel code, 1, the enable flag, the band
// number counted from 1, then the AppendBand fields. Example: band 0 goes out as band 1, and when
// it comes from the image it is read from bands[1].
std::unique_ptr<CSendData> CAudioData::BuildBandFrame(bool input, int channel, int band)
{
    const int code = input ? InputChannelCode(channel) : OutputChannelCode(channel);
    // Image records are read at band + 1, so band must stay below SCENE_BAND_RECORDS - 1; a
    // channel without a processor code also gets null.
    if (code < 0 || band < 0 || band + 1 >= SCENE_BAND_RECORDS)
        return nullptr;

    CFramePayload p;
    p.Byte(code).Byte(1);
    const SChannelLayout &layout = input ? InputLayout(channel) : OutputLayout(channel);
    // Bands below imageBandsFrom come from the live model filters, the rest from the scene image.
    if (band < layout.imageBandsFrom) {
        const int count =
            input ? GetInData(channel)->GetBandCount() : GetOutData(channel)->GetBandCount();
        // The model can hold fewer filters than the layout allows; such a band gives null.
        if (band >= count)
            return nullptr;
        const CFilter *filter =
            input ? GetInData(channel)->GetBand(band) : GetOutData(channel)->GetBand(band);
        p.Byte(filter->GetEnable()).Byte(band + 1);
        AppendBand(p, *filter);
    } else {
        // These go out as the image holds them, enabled even while the channel's EQ is off.
        CSceneImageLock lock;
        // The lock lives until the end of this block, by which time the record has been copied
        // into the payload.
        const SEqBandRecord &record = input ? g_sceneImage.in[channel].bands[band + 1]
                                            : g_sceneImage.out[channel].bands[band + 1];
        p.Byte(1).Byte(band + 1);
        AppendBand(p, record);
    }
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EQ, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildInputEqFrame(int channel, int band)
{
    return BuildBandFrame(true, channel, band);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputEqFrame(int channel, int band)
{
    return BuildBandFrame(false, channel, band);
}

std::unique_ptr<CSendData> CAudioData::BuildInputDrcFrame(int channel)
{
    const int code = InputChannelCode(channel);
    if (code < 0)
        return nullptr;
    return ComposeFrame(FRAME_DSP_WRITE, DSP_DRC, DrcPayload(code, *GetInData(channel)), BT_NORMAL,
                        1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputDrcFrame(int channel)
{
    // Only outputs with crossovers have a compressor frame; any other output gives null.
    if (!HasOutputBlocks(channel))
        return nullptr;
    return ComposeFrame(FRAME_DSP_WRITE, DSP_DRC,
                        DrcPayload(OutputChannelCode(channel), *GetOutData(channel)), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildNoiseGateFrame(int channel)
{
    const int code = InputChannelCode(channel);
    if (code < 0)
        return nullptr;
    const CAudioInData &in = *GetInData(channel);
    CFramePayload p;
    // The code and on flag are bytes; hold, attack and release are words; the start and end levels
    // are converted to one byte each.
    p.Byte(code)
        .Byte(in.GetGateOn())
        .Word(in.GetGateHold())
        .Word(in.GetGateAttack())
        .Word(in.GetGateRelease())
        .Byte(GateLevelToDevice(in.GetGateStartLevel()))
        .Byte(GateLevelToDevice(in.GetGateEndLevel()));
    return ComposeFrame(FRAME_DSP_WRITE, DSP_NOISE_GATE, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputVolumeFrame(int channel)
{
    const int code = OutputChannelCode(channel);
    if (code < 0)
        return nullptr;
    const CAudioOutData &out = *GetOutData(channel);
    // Mute and level travel in one frame, so a change to either rebuilds both.
    CFramePayload p;
    // Always the 0.1 dB form (byte 3 = 1), whatever mode the processor reported.
    p.Byte(code).Byte(1).Byte(out.GetMute()).Byte(1).Word(DbLevelToDevice(out.GetVolume()));
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputDelayFrame(int channel)
{
    if (!HasOutputBlocks(channel))
        return nullptr;
    CFramePayload p;
    // The delay goes out as the model stores it, with no conversion.
    p.Byte(OutputChannelCode(channel)).Byte(1).Word(GetOutData(channel)->GetDelay());
    return ComposeFrame(FRAME_DSP_WRITE, DSP_DELAY, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputPhaseFrame(int channel)
{
    if (!HasOutputBlocks(channel))
        return nullptr;
    const int phase = GetOutData(channel)->GetPhase();
    CFramePayload p;
    // Phase 0 gives the bytes 0, 0; phase 1 gives 1, 180.
    p.Byte(OutputChannelCode(channel)).Byte(phase != 0 ? 1 : 0).Byte(phase * 180);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_PHASE, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildCrossoverFrame(int channel, bool highPass)
{
    if (!HasOutputBlocks(channel))
        return nullptr;
    CAudioOutData &out = *GetOutData(channel);
    const CFilter *section = highPass ? out.GetCrossoverHp() : out.GetCrossoverLp();
    // Either section may be missing, and then there is no frame.
    if (section == nullptr)
        return nullptr;
    const int family = section->GetXoverFamily();
    const int slope = section->GetXoverSlope();
    CFramePayload p;
    // The CFilter encoders pack family and slope into one code byte, with a different encoder for
    // each direction.
    p.Byte(OutputChannelCode(channel))
        .Byte(section->GetXoverEnable())
        .Byte(highPass ? CFilter::EncodeHpCode(family, slope)
                       : CFilter::EncodeLpCode(family, slope))
        .Word(section->GetXoverFreq());
    return ComposeFrame(FRAME_DSP_WRITE, highPass ? DSP_HIGH_PASS : DSP_LOW_PASS, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputHighPassFrame(int channel)
{
    return BuildCrossoverFrame(channel, true);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputLowPassFrame(int channel)
{
    return BuildCrossoverFrame(channel, false);
}

std::unique_ptr<CSendData> CAudioData::BuildMicDirectMixFrame(int selector)
{
    // Input channels 2 and 3 and rows 0 and 1 name the same row.
    const int row = selector >= MIC1_INPUT ? selector - MIC1_INPUT : selector;
    // Example: selector 3 gives row 1; selector 4 gives row 2 and is refused, as are negative
    // selectors.
    if (row < 0 || row > 1)
        return nullptr;
    CFramePayload p;
    p.Byte(MIX_INPUT).Byte(row).Byte(3);
    // Each row carries its own mic's level in its column and 0 in the other.
    if (row == 0)
        p.Byte(GetInData(MIC1_INPUT)->GetDirectVolume()).Byte(0);
    else
        p.Byte(0).Byte(GetInData(MIC2_INPUT)->GetDirectVolume());
    p.Fill(MIXER_ROW_FILL, 10);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_MIXER, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildMicEffectMixFrame()
{
    CFramePayload p;
    // Row 2 carries the effect levels of both mics, so one frame covers a change on either input.
    p.Byte(MIX_INPUT)
        .Byte(2)
        .Byte(3)
        .Byte(GetInData(MIC1_INPUT)->GetEffectVolume())
        .Byte(GetInData(MIC2_INPUT)->GetEffectVolume())
        .Fill(MIXER_ROW_FILL, 10);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_MIXER, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputMixFrame(int channel)
{
    if (channel < 0 || channel >= SCANNED_OUTPUTS)
        return nullptr;
    const CAudioOutData &out = *GetOutData(channel);
    // Row 3 belongs to no output: the OTG outputs sit in rows 4 and 5.
    const int row = channel < 3 ? channel : channel + 1;
    CFramePayload p;
    // The route bytes follow in order: mic 1, mic 2, effect left and right, music left and right.
    p.Byte(MIX_OUTPUT)
        .Byte(row)
        .Byte(6)
        .Byte(out.GetRouteMic1())
        .Byte(out.GetRouteMic2())
        .Byte(out.GetRouteEffectL())
        .Byte(out.GetRouteEffectR())
        .Byte(out.GetRouteMusicL())
        .Byte(out.GetRouteMusicR())
        .Fill(MIXER_ROW_FILL, 6);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_MIXER, p, BT_NORMAL, 1);
}
