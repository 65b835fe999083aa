// The change scan: turns the model's change flags into frames, one flag per call, in the fixed
// order the processor is fed: virtual bass, device settings, masters, inputs, outputs, echo,
// reverb; then the scene requests; else the status poll.

#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "model/mastervolume.h"
#include "model/sceneimage.h"

namespace {

// Pairs the getter and setter of one change flag, so the generic helpers below can test and clear
// flags on any model class.
template <class T> struct SFlag
{
    int (T::*get)() const;
    void (T::*set)(int);
};

/// Clears the flag if it is set and tells whether it was.
template <class T> bool TakeFlag(T &object, const SFlag<T> &flag)
{
    // Any nonzero value counts as set, and the flag is written back as 0.
    if ((object.*flag.get)() == 0)
        return false;
    (object.*flag.set)(0);
    return true;
}

/// Clears the first set flag of the list and tells whether there was one.
template <class T, std::size_t N> bool TakeFlag(T &object, const SFlag<T> (&flags)[N])
{
    // Stops at the first set flag, so later flags in the list stay set and are found by later
    // calls, one per call.
    for (const SFlag<T> &flag : flags) {
        if (TakeFlag(object, flag))
            return true;
    }
    return false;
}

// Any of the five band flags leads to one EQ frame for the whole band. A band with several set
// flags is therefore sent once per flag over successive calls.
const SFlag<CFilter> BAND_FLAGS[] = {
    {&CFilter::GetFreqChanged, &CFilter::SetFreqChanged},
    {&CFilter::GetQChanged, &CFilter::SetQChanged},
    {&CFilter::GetGainChanged, &CFilter::SetGainChanged},
    {&CFilter::GetEnableChanged, &CFilter::SetEnableChanged},
    {&CFilter::GetTypeChanged, &CFilter::SetTypeChanged},
};

// Any one of these, on either section, leads to the high- or low-pass frame of that section.
const SFlag<CFilter> XOVER_FLAGS[] = {
    {&CFilter::GetXoverFamilyChanged, &CFilter::SetXoverFamilyChanged},
    {&CFilter::GetXoverFreqChanged, &CFilter::SetXoverFreqChanged},
    {&CFilter::GetXoverSlopeChanged, &CFilter::SetXoverSlopeChanged},
    {&CFilter::GetXoverEnableChanged, &CFilter::SetXoverEnableChanged},
};

// A flag and the builder of the frame that carries it.
template <class T> struct SBuiltFlag
{
    SFlag<T> flag;
    // The builder is always called on the CAudioData, even when the flag belongs to a sub-object
    // such as the echo or reverb data.
    std::unique_ptr<CSendData> (CAudioData::*build)();
};

/// Clears the first set flag of the table and builds its frame; null when none was set.
template <class T, std::size_t N>
std::unique_ptr<CSendData> BuildFirstChanged(CAudioData &data, T &object,
                                             const SBuiltFlag<T> (&table)[N])
{
    // Table order is the priority. The flag is cleared before the builder runs, so a null from the
    // builder is passed on with the change already consumed.
    for (const SBuiltFlag<T> &entry : table) {
        if (TakeFlag(object, entry.flag))
            return (data.*entry.build)();
    }
    return nullptr;
}

// The five virtual-bass flags share BuildVBassFrame, so each set flag costs one such frame. Table
// order decides which device setting goes out first.
const SBuiltFlag<CAudioData> DEVICE_FLAGS[] = {
    {{&CAudioData::GetVBassSwitchChanged, &CAudioData::SetVBassSwitchChanged},
     &CAudioData::BuildVBassFrame},
    {{&CAudioData::GetVBassLowPassFreqChanged, &CAudioData::SetVBassLowPassFreqChanged},
     &CAudioData::BuildVBassFrame},
    {{&CAudioData::GetVBassHighPassFreqChanged, &CAudioData::SetVBassHighPassFreqChanged},
     &CAudioData::BuildVBassFrame},
    {{&CAudioData::GetVBassIntensityChanged, &CAudioData::SetVBassIntensityChanged},
     &CAudioData::BuildVBassFrame},
    {{&CAudioData::GetVBassPreGainChanged, &CAudioData::SetVBassPreGainChanged},
     &CAudioData::BuildVBassFrame},
    {{&CAudioData::GetMusicSourceChanged, &CAudioData::SetMusicSourceChanged},
     &CAudioData::BuildInputSourceFrame},
    {{&CAudioData::GetFbcModeChanged, &CAudioData::SetFbcModeChanged}, &CAudioData::BuildFbcFrame},
    {{&CAudioData::GetVolumeLimitsChanged, &CAudioData::SetVolumeLimitsChanged},
     &CAudioData::BuildVolumeLimitFrame},
    {{&CAudioData::GetPasswordChanged, &CAudioData::SetPasswordChanged},
     &CAudioData::BuildPasswordFrame},
    {{&CAudioData::GetLoudnessChanged, &CAudioData::SetLoudnessChanged},
     &CAudioData::BuildLoudnessFrame},
    {{&CAudioData::GetBassEnhanceChanged, &CAudioData::SetBassEnhanceChanged},
     &CAudioData::BuildBassEnhanceFrame},
};

// Any of the six compressor flags rebuilds the input's whole DRC frame.
const SFlag<CAudioInData> IN_COMP_FLAGS[] = {
    {&CAudioInData::GetCompOnChanged, &CAudioInData::SetCompOnChanged},
    {&CAudioInData::GetCompThresholdChanged, &CAudioInData::SetCompThresholdChanged},
    {&CAudioInData::GetCompRatioChanged, &CAudioInData::SetCompRatioChanged},
    {&CAudioInData::GetCompKneeChanged, &CAudioInData::SetCompKneeChanged},
    {&CAudioInData::GetCompAttackChanged, &CAudioInData::SetCompAttackChanged},
    {&CAudioInData::GetCompReleaseChanged, &CAudioInData::SetCompReleaseChanged},
};

// Any of the six gate flags rebuilds the whole noise-gate frame.
const SFlag<CAudioInData> IN_GATE_FLAGS[] = {
    {&CAudioInData::GetGateOnChanged, &CAudioInData::SetGateOnChanged},
    {&CAudioInData::GetGateStartLevelChanged, &CAudioInData::SetGateStartLevelChanged},
    {&CAudioInData::GetGateEndLevelChanged, &CAudioInData::SetGateEndLevelChanged},
    {&CAudioInData::GetGateHoldChanged, &CAudioInData::SetGateHoldChanged},
    {&CAudioInData::GetGateAttackChanged, &CAudioInData::SetGateAttackChanged},
    {&CAudioInData::GetGateReleaseChanged, &CAudioInData::SetGateReleaseChanged},
};

// The effect level of either mic leads to the one mixer frame that carries both levels.
const SFlag<CAudioInData> IN_EFFECT_VOLUME_FLAG = {&CAudioInData::GetEffectVolumeChanged,
                                                   &CAudioInData::SetEffectVolumeChanged};
const SFlag<CAudioInData> IN_DIRECT_VOLUME_FLAG = {&CAudioInData::GetDirectVolumeChanged,
                                                   &CAudioInData::SetDirectVolumeChanged};
// The output's level; the mute flag below also leads to the volume frame, because that frame
// carries mute too.
const SFlag<CAudioOutData> OUT_VOLUME_FLAG = {&CAudioOutData::GetVolumeChanged,
                                              &CAudioOutData::SetVolumeChanged};

// Each route flag rebuilds the output's whole mixer row.
const SFlag<CAudioOutData> OUT_ROUTE_FLAGS[] = {
    {&CAudioOutData::GetRouteMic1Changed, &CAudioOutData::SetRouteMic1Changed},
    {&CAudioOutData::GetRouteMic2Changed, &CAudioOutData::SetRouteMic2Changed},
    {&CAudioOutData::GetRouteEffectLChanged, &CAudioOutData::SetRouteEffectLChanged},
    {&CAudioOutData::GetRouteEffectRChanged, &CAudioOutData::SetRouteEffectRChanged},
    {&CAudioOutData::GetRouteMusicLChanged, &CAudioOutData::SetRouteMusicLChanged},
    {&CAudioOutData::GetRouteMusicRChanged, &CAudioOutData::SetRouteMusicRChanged},
};

const SFlag<CAudioOutData> OUT_PHASE_FLAG = {&CAudioOutData::GetPhaseChanged,
                                             &CAudioOutData::SetPhaseChanged};
const SFlag<CAudioOutData> OUT_MUTE_FLAG = {&CAudioOutData::GetMuteChanged,
                                            &CAudioOutData::SetMuteChanged};
const SFlag<CAudioOutData> OUT_DELAY_FLAG = {&CAudioOutData::GetDelayChanged,
                                             &CAudioOutData::SetDelayChanged};

const SFlag<CAudioOutData> OUT_COMP_FLAGS[] = {
    {&CAudioOutData::GetCompOnChanged, &CAudioOutData::SetCompOnChanged},
    {&CAudioOutData::GetCompThresholdChanged, &CAudioOutData::SetCompThresholdChanged},
    {&CAudioOutData::GetCompRatioChanged, &CAudioOutData::SetCompRatioChanged},
    {&CAudioOutData::GetCompKneeChanged, &CAudioOutData::SetCompKneeChanged},
    {&CAudioOutData::GetCompAttackChanged, &CAudioOutData::SetCompAttackChanged},
    {&CAudioOutData::GetCompReleaseChanged, &CAudioOutData::SetCompReleaseChanged},
};

// The echo's high-pass and low-pass each have their own frame.
const SBuiltFlag<CAudioEchoData> ECHO_FILTER_FLAGS[] = {
    {{&CAudioEchoData::GetHpFreqChanged, &CAudioEchoData::SetHpFreqChanged},
     &CAudioData::BuildEchoHighPassFrame},
    {{&CAudioEchoData::GetLpFreqChanged, &CAudioEchoData::SetLpFreqChanged},
     &CAudioData::BuildEchoLowPassFrame},
};

// The reverb's high-pass and low-pass each have their own frame.
const SBuiltFlag<CAudioReverbData> REVERB_FILTER_FLAGS[] = {
    {{&CAudioReverbData::GetHpFreqChanged, &CAudioReverbData::SetHpFreqChanged},
     &CAudioData::BuildReverbHighPassFrame},
    {{&CAudioReverbData::GetLpFreqChanged, &CAudioReverbData::SetLpFreqChanged},
     &CAudioData::BuildReverbLowPassFrame},
};

// Echo and reverb scalars, each by itself.
const SBuiltFlag<CAudioEchoData> ECHO_SCALAR_FLAGS[] = {
    {{&CAudioEchoData::GetExtraChanged, &CAudioEchoData::SetExtraChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioEchoData::GetVolumeChanged, &CAudioEchoData::SetVolumeChanged},
     &CAudioData::BuildEchoVolumeFrame},
    {{&CAudioEchoData::GetDelayChanged, &CAudioEchoData::SetDelayChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioEchoData::GetDecayChanged, &CAudioEchoData::SetDecayChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioEchoData::GetWetChanged, &CAudioEchoData::SetWetChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioEchoData::GetDryChanged, &CAudioEchoData::SetDryChanged},
     &CAudioData::BuildEffectParamsFrame},
};

// Volume has its own frame; the other reverb scalars share BuildEffectParamsFrame with the echo
// scalars.
const SBuiltFlag<CAudioReverbData> REVERB_SCALAR_FLAGS[] = {
    {{&CAudioReverbData::GetVolumeChanged, &CAudioReverbData::SetVolumeChanged},
     &CAudioData::BuildReverbVolumeFrame},
    {{&CAudioReverbData::GetRoomSizeChanged, &CAudioReverbData::SetRoomSizeChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioReverbData::GetWidthChanged, &CAudioReverbData::SetWidthChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioReverbData::GetPreDelayChanged, &CAudioReverbData::SetPreDelayChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioReverbData::GetDryChanged, &CAudioReverbData::SetDryChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioReverbData::GetDryWetRatioChanged, &CAudioReverbData::SetDryWetRatioChanged},
     &CAudioData::BuildEffectParamsFrame},
    {{&CAudioReverbData::GetWetChanged, &CAudioReverbData::SetWetChanged},
     &CAudioData::BuildEffectParamsFrame},
};

constexpr int EFFECT_FILTERS_AFTER_BANDS = 2; // the effect's own high-pass and low-pass

} // namespace

// Each call clears at most one flag and returns that flag's frame (null when its builder gives
// none), or the poll frame when nothing is set. Calling it repeatedly drains all changes in the
// priority order below.
std::unique_ptr<CSendData> CAudioData::BuildNextChangedFrame()
{
    // Device settings go before any master or channel.
    if (std::unique_ptr<CSendData> frame = BuildFirstChanged(*this, *this, DEVICE_FLAGS))
        return frame;
    // Masters are scanned by index, but the frame carries the code from MASTER_VOLUMES.
    for (int master = 0; master < MASTER_VOLUME_COUNT; ++master) {
        if (GetMasterVolumeChanged(master) != 0) {
            SetMasterVolumeChanged(master, 0);
            return BuildMasterVolumeFrame(MASTER_VOLUMES[master].code);
        }
    }

    // Channel by channel: all of one input's flags, bands first, come before the next input's.
    for (int i = 0; i < SCANNED_INPUTS; ++i) {
        CAudioInData &in = *GetInData(i);
        for (int b = 0; b < in.GetBandCount(); ++b) {
            if (TakeFlag(*in.GetBand(b), BAND_FLAGS))
                return BuildInputEqFrame(i, b);
        }
        if (TakeFlag(in, IN_COMP_FLAGS))
            return BuildInputDrcFrame(i);
        if (TakeFlag(in, IN_GATE_FLAGS))
            return BuildNoiseGateFrame(i);
        // No channel argument: the frame carries both mic effect levels at once.
        if (TakeFlag(in, IN_EFFECT_VOLUME_FLAG))
            return BuildMicEffectMixFrame();
        // i is passed as the mixer selector; inputs 2 and 3 map to rows 0 and 1 there.
        if (TakeFlag(in, IN_DIRECT_VOLUME_FLAG))
            return BuildMicDirectMixFrame(i);
    }

    for (int a = 0; a < SCANNED_OUTPUTS; ++a) {
        CAudioOutData &out = *GetOutData(a);
        // Only outputs with crossovers get phase, mute, delay, compressor and crossover frames.
        const bool hasXover = OUT_CHANNEL_LAYOUT[a].crossovers;
        // On those outputs the last two band slots are left out of the EQ scan.
        const int bands = hasXover ? out.GetBandCount() - 2 : out.GetBandCount();
        for (int b = 0; b < bands; ++b) {
            if (TakeFlag(*out.GetBand(b), BAND_FLAGS))
                return BuildOutputEqFrame(a, b);
        }
        if (TakeFlag(out, OUT_VOLUME_FLAG))
            return BuildOutputVolumeFrame(a);
        if (TakeFlag(out, OUT_ROUTE_FLAGS))
            return BuildOutputMixFrame(a);
        // Outputs without crossovers stop after routing; their later flags are not scanned here
        // and stay set.
        if (!hasXover)
            continue;
        if (TakeFlag(out, OUT_PHASE_FLAG))
            return BuildOutputPhaseFrame(a);
        // Mute shares the volume frame.
        if (TakeFlag(out, OUT_MUTE_FLAG))
            return BuildOutputVolumeFrame(a);
        if (TakeFlag(out, OUT_DELAY_FLAG))
            return BuildOutputDelayFrame(a);
        if (TakeFlag(out, OUT_COMP_FLAGS))
            return BuildOutputDrcFrame(a);
        if (TakeFlag(*out.GetCrossoverHp(), XOVER_FLAGS))
            return BuildOutputHighPassFrame(a);
        if (TakeFlag(*out.GetCrossoverLp(), XOVER_FLAGS))
            return BuildOutputLowPassFrame(a);
    }

    // Band slots from the count minus EFFECT_FILTERS_AFTER_BANDS on are not scanned as EQ bands.
    for (int b = 0; b < m_echo.GetBandCount() - EFFECT_FILTERS_AFTER_BANDS; ++b) {
        if (TakeFlag(*m_echo.GetBand(b), BAND_FLAGS))
            return BuildEchoEqFrame(b);
    }
    // Echo filters go before the reverb bands, and the filters of both effects go before any
    // scalar.
    if (std::unique_ptr<CSendData> frame = BuildFirstChanged(*this, m_echo, ECHO_FILTER_FLAGS))
        return frame;
    for (int b = 0; b < m_reverb.GetBandCount() - EFFECT_FILTERS_AFTER_BANDS; ++b) {
        if (TakeFlag(*m_reverb.GetBand(b), BAND_FLAGS))
            return BuildReverbEqFrame(b);
    }
    if (std::unique_ptr<CSendData> frame = BuildFirstChanged(*this, m_reverb, REVERB_FILTER_FLAGS))
        return frame;
    // Scalars come last among the effect settings: the echo's first, then the reverb's.
    if (std::unique_ptr<CSendData> frame = BuildFirstChanged(*this, m_echo, ECHO_SCALAR_FLAGS))
        return frame;
    if (std::unique_ptr<CSendData> frame = BuildFirstChanged(*this, m_reverb, REVERB_SCALAR_FLAGS))
        return frame;

    // Scene requests are handled only after every setting flag is clear, so pending parameter
    // writes reach the processor before a load or save.
    if (TakeFlag(*this, SFlag<CAudioData>{&CAudioData::GetLoadSceneChanged,
                                          &CAudioData::SetLoadSceneChanged}))
        return BuildLoadSceneFrame(GetLoadScene());
    if (TakeFlag(*this, SFlag<CAudioData>{&CAudioData::GetSaveSceneChanged,
                                          &CAudioData::SetSaveSceneChanged}))
        return BuildSaveSceneFrame(GetSaveScene());
    // Nothing is pending, so the processor's status is polled.
    return BuildPollFrame();
}
