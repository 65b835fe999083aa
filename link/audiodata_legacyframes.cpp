// Write frames of an earlier channel layout of the processor (EQ bypass, old band format,
// input phase and volume, the volume and routing matrix). Nothing sends them; they are kept
// byte-exact so a tool talking to such firmware builds the same frames.

#include "globaldefinelib/conversions.h"
#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "platform/logging.h"

#include <algorithm>
#include <cmath>

namespace {

// Eight route slots bound the channel indexes and set the number of level words in each matrix
// frame.
constexpr int ROUTE_SLOTS = 8;
constexpr int MATRIX_ZERO = 1360; // level 0 of the matrix fields
constexpr int OLD_GAIN_OFFSET = 2440;
constexpr int INPUT_VOLUME_ZERO = 1400;
constexpr int MATRIX_ALL_OUTPUTS = 10;

// The matrix frames close with the same two bytes.
CFramePayload &CloseMatrix(CFramePayload &p)
{
    // Returns the payload so a builder can pass the closed payload straight to ComposeFrame.
    return p.Byte(4).Byte(0);
}

// The old band words come in the order gain, frequency, Q. The gain index is offset and scaled, so
// index 0 goes as (0 + 2440) * 10 = 24400 and index -10 as 24300.
CFramePayload &AppendOldBand(CFramePayload &p, const CFilter &band)
{
    return p.Word((band.GetGainIndex() + OLD_GAIN_OFFSET) * 10)
        .Word(band.GetFreq())
        .Word(EqQToDevice(band.GetQIndex()));
}

// Picks the mix-source getter of a slot through a table of member pointers. The source must be
// 0..7, which BuildOutputRoutingFrame checks before calling.
int MixSource(const CAudioOutData &out, int source)
{
    using Getter = int (CAudioOutData::*)() const;
    static constexpr Getter GETTERS[ROUTE_SLOTS] = {
        &CAudioOutData::GetMixSource0, &CAudioOutData::GetMixSource1, &CAudioOutData::GetMixSource2,
        &CAudioOutData::GetMixSource3, &CAudioOutData::GetMixSource4, &CAudioOutData::GetMixSource5,
        &CAudioOutData::GetMixSource6, &CAudioOutData::GetMixSource7,
    };
    return (out.*GETTERS[source])();
}

/// The matrix field of an output volume scaled by the device mode; saturates instead of
/// overflowing for values no processor reports.
int MatrixVolume(int deviceMode, int volume)
{
    // The value is truncated toward zero: mode 3 and volume 50 give 1.5 + 1360 = 1361.5, which is
    // sent as 1361. Clamping before the cast keeps the double-to-int conversion defined.
    const double field = std::trunc(deviceMode * double(volume) / 100.0 + MATRIX_ZERO);
    return int(std::clamp(field, -2147483648.0, 2147483647.0));
}

} // namespace

// Channels 0..3 are the inputs and 4..11 are outputs 0..7, so channel 6 reads output 2. The
// channel byte goes out unchanged, and any other channel yields nullptr.
std::unique_ptr<CSendData> CAudioData::BuildEqBypassFrame(int channel)
{
    int enable = 0;
    if (channel >= 0 && channel < 4)
        enable = GetInData(channel)->GetEqEnable();
    else if (channel >= 4 && channel < 4 + ROUTE_SLOTS)
        enable = GetOutData(channel - 4)->GetEqEnable();
    else
        return nullptr;
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EQ_BYPASS, CFramePayload().Byte(channel).Byte(enable),
                        BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildInputEqFrameOld(int channel, int band)
{
    if (channel < 0 || channel >= ROUTE_SLOTS)
        return nullptr;
    const CAudioInData &in = *GetInData(channel);
    if (band < 0 || band >= in.GetBandCount())
        return nullptr;
    const CFilter &filter = *in.GetBand(band);
    CFramePayload p;
    // The channel and the EQ enable share the first byte: channel 3 with enable 1 gives 3 * 2 | 1
    // = 7.
    p.Byte((channel * 2) | in.GetEqEnable()).Byte(band).Byte(filter.GetEnable());
    AppendOldBand(p, filter).Byte(1).Byte(0).Byte(0);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EQ, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputEqFrameOld(int channel, int band)
{
    if (channel < 0 || channel >= ROUTE_SLOTS)
        return nullptr;
    const CAudioOutData &out = *GetOutData(channel);
    if (band < 0 || band >= out.GetBandCount())
        return nullptr;
    const CFilter &filter = *out.GetBand(band);
    qCDebug(lcLink, "eq bypass:%d", filter.GetEnable());
    CFramePayload p;
    // The first byte ORs 0x14 with the EQ enable. The channel travels later as a bit mask, 1 << 3
    // = 8 for channel 3.
    p.Byte(out.GetEqEnable() | 0x14).Byte(band).Byte(filter.GetEnable());
    AppendOldBand(p, filter).Byte(1 << channel).Byte(0).Byte(BandTypeCode(filter.GetType()));
    return ComposeFrame(FRAME_DSP_WRITE, DSP_EQ, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildInputPhaseFrame(int channel)
{
    if (channel < 0 || channel >= ROUTE_SLOTS)
        return nullptr;
    CFramePayload p;
    // Any nonzero phase is sent as 180 and zero as 0; seven zero bytes pad the record.
    p.Byte(1).Byte(channel).Byte(GetInData(channel)->GetPhase() != 0 ? 180 : 0).Fill(0, 7);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_PHASE, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildInputVolumeFrame(int channel)
{
    if (channel < 0 || channel >= ROUTE_SLOTS)
        return nullptr;
    // This layout knew three inputs only: music, microphone 1, microphone 2.
    static constexpr int CODES[] = {DEV_CH_MUSIC_L, DEV_CH_MIC1, DEV_CH_MIC2};
    // Channels 3..7 pass the range test but get code 0.
    const int code = channel < int(std::size(CODES)) ? CODES[channel] : 0;
    const CAudioInData &in = *GetInData(channel);
    CFramePayload p;
    // The volume is offset by 1400, so a model volume of -100 goes out as 1300.
    p.Byte(code).Byte(1).Byte(in.GetMute()).Byte(1).Word(in.GetVolume() + INPUT_VOLUME_ZERO);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, p, BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildInputMatrixFrame(int channel, int level)
{
    if (channel < 0 || channel >= ROUTE_SLOTS)
        return nullptr;
    CFramePayload p;
    p.Byte(channel).Byte(GetInData(channel)->GetMute()).Byte(1);
    for (int i = 0; i < ROUTE_SLOTS; ++i)
        p.Word(level + MATRIX_ZERO);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, CloseMatrix(p), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildMatrixVolumeFrame()
{
    CFramePayload p;
    p.Byte(MATRIX_ALL_OUTPUTS).Byte(0).Byte(1);
    for (int a = 0; a < ROUTE_SLOTS; ++a)
        p.Word(MatrixVolume(GetDeviceMode(), GetOutData(a)->GetVolume()));
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, CloseMatrix(p), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildMatrixMuteFrame(int /*unused*/, int level, int useModel)
{
    int muted = 0;
    // Bit a is set for each muted output: outputs 0 and 3 muted give 0x09.
    for (int a = 0; a < ROUTE_SLOTS; ++a) {
        if (GetOutData(a)->GetMute() != 0)
            muted |= 1 << a;
    }
    CFramePayload p;
    p.Byte(MATRIX_ALL_OUTPUTS).Byte(muted).Byte(1);
    for (int a = 0; a < ROUTE_SLOTS; ++a)
        p.Word((useModel != 0 ? GetOutData(a)->GetVolume() : level) + MATRIX_ZERO);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, CloseMatrix(p), BT_NORMAL, 1);
}

std::unique_ptr<CSendData> CAudioData::BuildOutputRoutingFrame(int channel, int source)
{
    if (channel < 0 || channel >= ROUTE_SLOTS || source < 0 || source >= ROUTE_SLOTS)
        return nullptr;
    int excluded = 0;
    // Bit a marks each output whose mix does not take this source.
    for (int a = 0; a < ROUTE_SLOTS; ++a) {
        if (MixSource(*GetOutData(a), source) == 0)
            excluded |= 1 << a;
    }
    // The chosen channel's own routing decides the level: 100 when it takes the source, else 0,
    // repeated in all eight words.
    const int level = MixSource(*GetOutData(channel), source) != 0 ? 100 : 0;
    CFramePayload p;
    p.Byte(source).Byte(excluded).Byte(0x80);
    for (int i = 0; i < ROUTE_SLOTS; ++i)
        p.Word(level);
    return ComposeFrame(FRAME_DSP_WRITE, DSP_VOLUME, CloseMatrix(p), BT_NORMAL, 1);
}
