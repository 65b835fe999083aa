// The change scan as scenarios: flags raised in any order come out one frame per call in the
// scan's fixed order, each call clearing exactly one flag, then the scene requests, then the
// status poll; flags the scan does not own stay raised.

#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/audioreverbdata.h"
#include "model/filter.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Renders a frame as upper-case hex bytes separated by single spaces, the form of POLL and the
// literal frames below; a null frame gives "null", so a missing frame fails the comparison
// readably instead of being dereferenced.
std::string Hex(const CSendData *frame)
{
    if (frame == nullptr)
        return "null";
    std::string text;
    for (int i = 0; i < frame->GetLength(); ++i) {
        // Room for a space, two digits and the terminator; only the first byte is printed without
        // the leading space.
        char digits[4];
        std::snprintf(digits, sizeof digits, i == 0 ? "%02X" : " %02X", frame->GetData()[i]);
        text += digits;
    }
    return text;
}

using Action = std::function<void(CAudioData &)>;
using Builder = std::function<std::unique_ptr<CSendData>(CAudioData &)>;
using Flag = std::function<int(CAudioData &)>;

// Dereferenced without a check, so every input index used here must be one the model returns an
// object for; the same holds for Out.
CAudioInData &In(CAudioData &d, int ch)
{
    return *d.GetInData(ch);
}

CAudioOutData &Out(CAudioData &d, int ch)
{
    return *d.GetOutData(ch);
}

// One flag the scan owns: how to raise it, how to read it, and the builder whose frame the
// scan must return for it.
struct SStep
{
    // Shown by SCOPED_TRACE, so a failure names the flag.
    std::string name;
    // Raises the flag on the model passed in, the one the scan then reads.
    Action raise;
    Flag flag;
    // Called on the model before scanning, while the flag is still raised, so its frame is the
    // reference the scanned frame must equal byte for byte.
    Builder expected;
    // Ordinary changes carry BT_NORMAL; the scene requests carry their own device tags.
    int tag = BT_NORMAL;
};

// A flag the scan never examines: it must never yield a frame and must stay raised.
struct SForeignFlag
{
    const char *name;
    Action raise;
    Flag flag;
};

class ChangeScan : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, ahead of every model built in SetUp.
    static void SetUpTestSuite() { FillDefaultEqFreqs(); }

    void SetUp() override
    {
        // Shared globals are reset before each test, so a change one test makes to them cannot
        // reach the next one's frames.
        std::fill(std::begin(g_volumeDbMode), std::end(g_volumeDbMode), 0);
        g_sceneImage = SSceneImage{};
        m_data = std::make_unique<CAudioData>();
        // Clears the flags a fresh model may hold; the scene requests and the virtual-bass switch
        // flag are outside this call, as the last test shows.
        m_data->SetAllChangedFlags(0);
    }

    // Each call returns one frame for the next pending change and clears the flag behind it, or
    // the status poll when nothing owned is pending.
    std::unique_ptr<CSendData> Scan() { return m_data->BuildNextChangedFrame(); }

    // Building the reference does not clear the flag: the scan that follows still finds it and
    // returns the same bytes.
    std::string Expected(const Builder &build)
    {
        const std::unique_ptr<CSendData> frame(build(*m_data));
        return Hex(frame.get());
    }

    std::unique_ptr<CAudioData> m_data;
};

// What the scan returns once no owned flag is raised, tagged BT_LINK_STATUS.
const char POLL[] = "A5 06 F9 03 06 08";

// Every group of the scan, in the scan's order.
std::vector<SStep> ScanOrder()
{
    // One representative flag per group, listed in the scan's order. The master volume builders
    // take 6, 7, 0, 1, 5, 4 because that is the scan's order of masters. The mic 1 band 3
    // frequency and gain entries share one frame yet cost one call each. Mute maps to the volume
    // frame, and echo extra, echo dry and reverb wet to the shared effect-parameters frame.
    return {
        {"VBass pre-gain", [](CAudioData &d) { d.SetVBassPreGainChanged(1); },
         [](CAudioData &d) { return d.GetVBassPreGainChanged(); },
         [](CAudioData &d) { return d.BuildVBassFrame(); }},
        {"music source", [](CAudioData &d) { d.SetMusicSourceChanged(1); },
         [](CAudioData &d) { return d.GetMusicSourceChanged(); },
         [](CAudioData &d) { return d.BuildInputSourceFrame(); }},
        {"feedback mode", [](CAudioData &d) { d.SetFbcModeChanged(1); },
         [](CAudioData &d) { return d.GetFbcModeChanged(); },
         [](CAudioData &d) { return d.BuildFbcFrame(); }},
        {"volume limits", [](CAudioData &d) { d.SetVolumeLimitsChanged(1); },
         [](CAudioData &d) { return d.GetVolumeLimitsChanged(); },
         [](CAudioData &d) { return d.BuildVolumeLimitFrame(); }},
        {"password", [](CAudioData &d) { d.SetPasswordChanged(1); },
         [](CAudioData &d) { return d.GetPasswordChanged(); },
         [](CAudioData &d) { return d.BuildPasswordFrame(); }},
        {"loudness", [](CAudioData &d) { d.SetLoudnessChanged(1); },
         [](CAudioData &d) { return d.GetLoudnessChanged(); },
         [](CAudioData &d) { return d.BuildLoudnessFrame(); }},
        {"bass enhance", [](CAudioData &d) { d.SetBassEnhanceChanged(1); },
         [](CAudioData &d) { return d.GetBassEnhanceChanged(); },
         [](CAudioData &d) { return d.BuildBassEnhanceFrame(); }},
        {"music master left", [](CAudioData &d) { d.SetMusicVolumeLChanged(1); },
         [](CAudioData &d) { return d.GetMusicVolumeLChanged(); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(6); }},
        {"music master right", [](CAudioData &d) { d.SetMusicVolumeRChanged(1); },
         [](CAudioData &d) { return d.GetMusicVolumeRChanged(); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(7); }},
        {"microphone 1 master", [](CAudioData &d) { d.SetMic1VolumeChanged(1); },
         [](CAudioData &d) { return d.GetMic1VolumeChanged(); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(0); }},
        {"microphone 2 master", [](CAudioData &d) { d.SetMic2VolumeChanged(1); },
         [](CAudioData &d) { return d.GetMic2VolumeChanged(); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(1); }},
        {"effect master", [](CAudioData &d) { d.SetEffectVolumeChanged(1); },
         [](CAudioData &d) { return d.GetEffectVolumeChanged(); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(5); }},
        {"direct master", [](CAudioData &d) { d.SetDirectVolumeChanged(1); },
         [](CAudioData &d) { return d.GetDirectVolumeChanged(); },
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(4); }},
        {"music left band 9 type", [](CAudioData &d) { In(d, 0).GetBand(9)->SetTypeChanged(1); },
         [](CAudioData &d) { return In(d, 0).GetBand(9)->GetTypeChanged(); },
         [](CAudioData &d) { return d.BuildInputEqFrame(0, 9); }},
        {"music right compressor", [](CAudioData &d) { In(d, 1).SetCompRatioChanged(1); },
         [](CAudioData &d) { return In(d, 1).GetCompRatioChanged(); },
         [](CAudioData &d) { return d.BuildInputDrcFrame(1); }},
        {"mic 1 band 3 frequency", [](CAudioData &d) { In(d, 2).GetBand(3)->SetFreqChanged(1); },
         [](CAudioData &d) { return In(d, 2).GetBand(3)->GetFreqChanged(); },
         [](CAudioData &d) { return d.BuildInputEqFrame(2, 3); }},
        {"mic 1 band 3 gain, the same frame again",
         [](CAudioData &d) { In(d, 2).GetBand(3)->SetGainChanged(1); },
         [](CAudioData &d) { return In(d, 2).GetBand(3)->GetGainChanged(); },
         [](CAudioData &d) { return d.BuildInputEqFrame(2, 3); }},
        {"mic 1 band 14 enable", [](CAudioData &d) { In(d, 2).GetBand(14)->SetEnableChanged(1); },
         [](CAudioData &d) { return In(d, 2).GetBand(14)->GetEnableChanged(); },
         [](CAudioData &d) { return d.BuildInputEqFrame(2, 14); }},
        {"mic 1 compressor knee", [](CAudioData &d) { In(d, 2).SetCompKneeChanged(1); },
         [](CAudioData &d) { return In(d, 2).GetCompKneeChanged(); },
         [](CAudioData &d) { return d.BuildInputDrcFrame(2); }},
        {"mic 1 gate release", [](CAudioData &d) { In(d, 2).SetGateReleaseChanged(1); },
         [](CAudioData &d) { return In(d, 2).GetGateReleaseChanged(); },
         [](CAudioData &d) { return d.BuildNoiseGateFrame(2); }},
        {"mic 1 direct volume", [](CAudioData &d) { In(d, 2).SetDirectVolumeChanged(1); },
         [](CAudioData &d) { return In(d, 2).GetDirectVolumeChanged(); },
         [](CAudioData &d) { return d.BuildMicDirectMixFrame(2); }},
        {"mic 2 band 0 Q", [](CAudioData &d) { In(d, 3).GetBand(0)->SetQChanged(1); },
         [](CAudioData &d) { return In(d, 3).GetBand(0)->GetQChanged(); },
         [](CAudioData &d) { return d.BuildInputEqFrame(3, 0); }},
        {"mic 2 gate on", [](CAudioData &d) { In(d, 3).SetGateOnChanged(1); },
         [](CAudioData &d) { return In(d, 3).GetGateOnChanged(); },
         [](CAudioData &d) { return d.BuildNoiseGateFrame(3); }},
        {"mic 2 effect volume", [](CAudioData &d) { In(d, 3).SetEffectVolumeChanged(1); },
         [](CAudioData &d) { return In(d, 3).GetEffectVolumeChanged(); },
         [](CAudioData &d) { return d.BuildMicEffectMixFrame(); }},
        {"mic 2 direct volume", [](CAudioData &d) { In(d, 3).SetDirectVolumeChanged(1); },
         [](CAudioData &d) { return In(d, 3).GetDirectVolumeChanged(); },
         [](CAudioData &d) { return d.BuildMicDirectMixFrame(3); }},
        {"main left band 9 enable",
         [](CAudioData &d) { Out(d, 0).GetBand(9)->SetEnableChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetBand(9)->GetEnableChanged(); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(0, 9); }},
        {"main left volume", [](CAudioData &d) { Out(d, 0).SetVolumeChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetVolumeChanged(); },
         [](CAudioData &d) { return d.BuildOutputVolumeFrame(0); }},
        {"main left music right route", [](CAudioData &d) { Out(d, 0).SetRouteMusicRChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetRouteMusicRChanged(); },
         [](CAudioData &d) { return d.BuildOutputMixFrame(0); }},
        {"main left phase", [](CAudioData &d) { Out(d, 0).SetPhaseChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetPhaseChanged(); },
         [](CAudioData &d) { return d.BuildOutputPhaseFrame(0); }},
        {"main left mute", [](CAudioData &d) { Out(d, 0).SetMuteChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetMuteChanged(); },
         [](CAudioData &d) { return d.BuildOutputVolumeFrame(0); }},
        {"main left delay", [](CAudioData &d) { Out(d, 0).SetDelayChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetDelayChanged(); },
         [](CAudioData &d) { return d.BuildOutputDelayFrame(0); }},
        {"main left compressor release", [](CAudioData &d) { Out(d, 0).SetCompReleaseChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetCompReleaseChanged(); },
         [](CAudioData &d) { return d.BuildOutputDrcFrame(0); }},
        {"main left high-pass enable",
         [](CAudioData &d) { Out(d, 0).GetCrossoverHp()->SetXoverEnableChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetCrossoverHp()->GetXoverEnableChanged(); },
         [](CAudioData &d) { return d.BuildOutputHighPassFrame(0); }},
        {"main left low-pass family",
         [](CAudioData &d) { Out(d, 0).GetCrossoverLp()->SetXoverFamilyChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetCrossoverLp()->GetXoverFamilyChanged(); },
         [](CAudioData &d) { return d.BuildOutputLowPassFrame(0); }},
        {"sub band 4 Q", [](CAudioData &d) { Out(d, 2).GetBand(4)->SetQChanged(1); },
         [](CAudioData &d) { return Out(d, 2).GetBand(4)->GetQChanged(); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(2, 4); }},
        {"sub low-pass frequency",
         [](CAudioData &d) { Out(d, 2).GetCrossoverLp()->SetXoverFreqChanged(1); },
         [](CAudioData &d) { return Out(d, 2).GetCrossoverLp()->GetXoverFreqChanged(); },
         [](CAudioData &d) { return d.BuildOutputLowPassFrame(2); }},
        {"OTG left volume", [](CAudioData &d) { Out(d, 3).SetVolumeChanged(1); },
         [](CAudioData &d) { return Out(d, 3).GetVolumeChanged(); },
         [](CAudioData &d) { return d.BuildOutputVolumeFrame(3); }},
        {"OTG right band 6 frequency",
         [](CAudioData &d) { Out(d, 4).GetBand(6)->SetFreqChanged(1); },
         [](CAudioData &d) { return Out(d, 4).GetBand(6)->GetFreqChanged(); },
         [](CAudioData &d) { return d.BuildOutputEqFrame(4, 6); }},
        {"OTG right microphone 1 route", [](CAudioData &d) { Out(d, 4).SetRouteMic1Changed(1); },
         [](CAudioData &d) { return Out(d, 4).GetRouteMic1Changed(); },
         [](CAudioData &d) { return d.BuildOutputMixFrame(4); }},
        {"echo band 2 gain", [](CAudioData &d) { d.GetEcho()->GetBand(2)->SetGainChanged(1); },
         [](CAudioData &d) { return d.GetEcho()->GetBand(2)->GetGainChanged(); },
         [](CAudioData &d) { return d.BuildEchoEqFrame(2); }},
        {"echo high-pass", [](CAudioData &d) { d.GetEcho()->SetHpFreqChanged(1); },
         [](CAudioData &d) { return d.GetEcho()->GetHpFreqChanged(); },
         [](CAudioData &d) { return d.BuildEchoHighPassFrame(); }},
        {"echo low-pass", [](CAudioData &d) { d.GetEcho()->SetLpFreqChanged(1); },
         [](CAudioData &d) { return d.GetEcho()->GetLpFreqChanged(); },
         [](CAudioData &d) { return d.BuildEchoLowPassFrame(); }},
        {"reverb band 0 enable",
         [](CAudioData &d) { d.GetReverb()->GetBand(0)->SetEnableChanged(1); },
         [](CAudioData &d) { return d.GetReverb()->GetBand(0)->GetEnableChanged(); },
         [](CAudioData &d) { return d.BuildReverbEqFrame(0); }},
        {"reverb high-pass", [](CAudioData &d) { d.GetReverb()->SetHpFreqChanged(1); },
         [](CAudioData &d) { return d.GetReverb()->GetHpFreqChanged(); },
         [](CAudioData &d) { return d.BuildReverbHighPassFrame(); }},
        {"reverb low-pass", [](CAudioData &d) { d.GetReverb()->SetLpFreqChanged(1); },
         [](CAudioData &d) { return d.GetReverb()->GetLpFreqChanged(); },
         [](CAudioData &d) { return d.BuildReverbLowPassFrame(); }},
        {"echo eighth value", [](CAudioData &d) { d.GetEcho()->SetExtraChanged(1); },
         [](CAudioData &d) { return d.GetEcho()->GetExtraChanged(); },
         [](CAudioData &d) { return d.BuildEffectParamsFrame(); }},
        {"echo volume", [](CAudioData &d) { d.GetEcho()->SetVolumeChanged(1); },
         [](CAudioData &d) { return d.GetEcho()->GetVolumeChanged(); },
         [](CAudioData &d) { return d.BuildEchoVolumeFrame(); }},
        {"echo dry", [](CAudioData &d) { d.GetEcho()->SetDryChanged(1); },
         [](CAudioData &d) { return d.GetEcho()->GetDryChanged(); },
         [](CAudioData &d) { return d.BuildEffectParamsFrame(); }},
        {"reverb volume", [](CAudioData &d) { d.GetReverb()->SetVolumeChanged(1); },
         [](CAudioData &d) { return d.GetReverb()->GetVolumeChanged(); },
         [](CAudioData &d) { return d.BuildReverbVolumeFrame(); }},
        {"reverb wet", [](CAudioData &d) { d.GetReverb()->SetWetChanged(1); },
         [](CAudioData &d) { return d.GetReverb()->GetWetChanged(); },
         [](CAudioData &d) { return d.BuildEffectParamsFrame(); }},
        {"load the factory settings", [](CAudioData &d) { d.SetLoadScene(0); },
         [](CAudioData &d) { return d.GetLoadSceneChanged(); },
         [](CAudioData &d) { return d.BuildLoadSceneFrame(0); }, BT_LOAD_SCENE_DEVICE},
        {"save scene 5", [](CAudioData &d) { d.SetSaveScene(5); },
         [](CAudioData &d) { return d.GetSaveSceneChanged(); },
         [](CAudioData &d) { return d.BuildSaveSceneFrame(5); }, BT_SAVE_SCENE_DEVICE},
    };
}

// Flags the scan leaves alone: OTG mute and phase, the crossover-frequency flag on an ordinary
// band, input and output slot 5, the band-style flags of a crossover section and of echo band 3,
// model-wide flags such as device mode, and mic 1's EQ switch.
std::vector<SForeignFlag> ForeignFlags()
{
    return {
        {"OTG left mute", [](CAudioData &d) { Out(d, 3).SetMuteChanged(1); },
         [](CAudioData &d) { return Out(d, 3).GetMuteChanged(); }},
        {"OTG left band crossover frequency",
         [](CAudioData &d) { Out(d, 3).GetBand(6)->SetXoverFreqChanged(1); },
         [](CAudioData &d) { return Out(d, 3).GetBand(6)->GetXoverFreqChanged(); }},
        {"OTG right phase", [](CAudioData &d) { Out(d, 4).SetPhaseChanged(1); },
         [](CAudioData &d) { return Out(d, 4).GetPhaseChanged(); }},
        {"input slot 5 compressor", [](CAudioData &d) { In(d, 5).SetCompOnChanged(1); },
         [](CAudioData &d) { return In(d, 5).GetCompOnChanged(); }},
        {"output slot 5 volume", [](CAudioData &d) { Out(d, 5).SetVolumeChanged(1); },
         [](CAudioData &d) { return Out(d, 5).GetVolumeChanged(); }},
        {"main left crossover section as a band",
         [](CAudioData &d) { Out(d, 0).GetCrossoverHp()->SetFreqChanged(1); },
         [](CAudioData &d) { return Out(d, 0).GetCrossoverHp()->GetFreqChanged(); }},
        {"echo high-pass section as a band",
         [](CAudioData &d) { d.GetEcho()->GetBand(3)->SetGainChanged(1); },
         [](CAudioData &d) { return d.GetEcho()->GetBand(3)->GetGainChanged(); }},
        {"device mode", [](CAudioData &d) { d.SetDeviceModeChanged(1); },
         [](CAudioData &d) { return d.GetDeviceModeChanged(); }},
        {"spare", [](CAudioData &d) { d.SetSpareChanged(1); },
         [](CAudioData &d) { return d.GetSpareChanged(); }},
        {"BTL mode", [](CAudioData &d) { d.SetBtlModeChanged(1); },
         [](CAudioData &d) { return d.GetBtlModeChanged(); }},
        {"temperature", [](CAudioData &d) { d.SetTempThresholdChanged(1); },
         [](CAudioData &d) { return d.GetTempThresholdChanged(); }},
        {"mic 1 EQ switch", [](CAudioData &d) { In(d, 2).SetEqEnableChanged(1); },
         [](CAudioData &d) { return In(d, 2).GetEqEnableChanged(); }},
    };
}

// A flag as a pair of member functions, raised and read through the object that holds it.
template <class T> struct SFlagPair
{
    const char *name;
    int (T::*get)() const;
    void (T::*set)(int);
};

// Turns an owner accessor and a member pair into an SStep. Both lambdas copy owner and flag, so
// the step outlives the local tables that supplied them. The name joins prefix and flag name with
// a space, or is the bare flag name when the prefix is empty, as for the model-wide flags.
template <class T>
SStep FlagStep(std::string name, std::function<T &(CAudioData &)> owner, const SFlagPair<T> &flag,
               Builder expected, int tag = BT_NORMAL)
{
    return {name.empty() ? flag.name : name + " " + flag.name,
            [owner, flag](CAudioData &d) { (owner(d).*flag.set)(1); },
            [owner, flag](CAudioData &d) { return (owner(d).*flag.get)(); }, expected, tag};
}

// Every flag the scan examines, each with the builder call that must carry it.
std::vector<SStep> EveryScannedFlag(CAudioData &model)
{
    // The five flags every ordinary EQ band carries; each must yield that band's EQ frame.
    const SFlagPair<CFilter> bandFlags[] = {
        {"Freq", &CFilter::GetFreqChanged, &CFilter::SetFreqChanged},
        {"Q", &CFilter::GetQChanged, &CFilter::SetQChanged},
        {"Gain", &CFilter::GetGainChanged, &CFilter::SetGainChanged},
        {"Enable", &CFilter::GetEnableChanged, &CFilter::SetEnableChanged},
        {"Type", &CFilter::GetTypeChanged, &CFilter::SetTypeChanged},
    };
    // Scanned only on the dedicated high-pass and low-pass sections of the main outputs; set on an
    // ordinary band, the crossover-frequency flag is foreign.
    const SFlagPair<CFilter> xoverFlags[] = {
        {"XoverFamily", &CFilter::GetXoverFamilyChanged, &CFilter::SetXoverFamilyChanged},
        {"XoverFreq", &CFilter::GetXoverFreqChanged, &CFilter::SetXoverFreqChanged},
        {"XoverSlope", &CFilter::GetXoverSlopeChanged, &CFilter::SetXoverSlopeChanged},
        {"XoverEnable", &CFilter::GetXoverEnableChanged, &CFilter::SetXoverEnableChanged},
    };
    // Identity owner, so model-wide flags take the same FlagStep path as nested ones.
    const auto root = [](CAudioData &d) -> CAudioData & { return d; };
    // Each model-wide flag with its builder and tag. The five VBass flags share one frame and the
    // five masters map to their builder indices. The scene builders read the pending scene number
    // when called, so the reference uses whatever number the request holds.
    const struct
    {
        SFlagPair<CAudioData> flag;
        Builder expected;
        int tag;
    } rootFlags[] = {
        {{"VBassSwitch", &CAudioData::GetVBassSwitchChanged, &CAudioData::SetVBassSwitchChanged},
         [](CAudioData &d) { return d.BuildVBassFrame(); },
         BT_NORMAL},
        {{"VBassLowPassFreq", &CAudioData::GetVBassLowPassFreqChanged,
          &CAudioData::SetVBassLowPassFreqChanged},
         [](CAudioData &d) { return d.BuildVBassFrame(); },
         BT_NORMAL},
        {{"VBassHighPassFreq", &CAudioData::GetVBassHighPassFreqChanged,
          &CAudioData::SetVBassHighPassFreqChanged},
         [](CAudioData &d) { return d.BuildVBassFrame(); },
         BT_NORMAL},
        {{"VBassIntensity", &CAudioData::GetVBassIntensityChanged,
          &CAudioData::SetVBassIntensityChanged},
         [](CAudioData &d) { return d.BuildVBassFrame(); },
         BT_NORMAL},
        {{"VBassPreGain", &CAudioData::GetVBassPreGainChanged, &CAudioData::SetVBassPreGainChanged},
         [](CAudioData &d) { return d.BuildVBassFrame(); },
         BT_NORMAL},
        {{"MusicSource", &CAudioData::GetMusicSourceChanged, &CAudioData::SetMusicSourceChanged},
         [](CAudioData &d) { return d.BuildInputSourceFrame(); },
         BT_NORMAL},
        {{"FbcMode", &CAudioData::GetFbcModeChanged, &CAudioData::SetFbcModeChanged},
         [](CAudioData &d) { return d.BuildFbcFrame(); },
         BT_NORMAL},
        {{"VolumeLimits", &CAudioData::GetVolumeLimitsChanged, &CAudioData::SetVolumeLimitsChanged},
         [](CAudioData &d) { return d.BuildVolumeLimitFrame(); },
         BT_NORMAL},
        {{"Password", &CAudioData::GetPasswordChanged, &CAudioData::SetPasswordChanged},
         [](CAudioData &d) { return d.BuildPasswordFrame(); },
         BT_NORMAL},
        {{"Loudness", &CAudioData::GetLoudnessChanged, &CAudioData::SetLoudnessChanged},
         [](CAudioData &d) { return d.BuildLoudnessFrame(); },
         BT_NORMAL},
        {{"BassEnhance", &CAudioData::GetBassEnhanceChanged, &CAudioData::SetBassEnhanceChanged},
         [](CAudioData &d) { return d.BuildBassEnhanceFrame(); },
         BT_NORMAL},
        {{"MusicVolumeL", &CAudioData::GetMusicVolumeLChanged, &CAudioData::SetMusicVolumeLChanged},
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(6); },
         BT_NORMAL},
        {{"MusicVolumeR", &CAudioData::GetMusicVolumeRChanged, &CAudioData::SetMusicVolumeRChanged},
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(7); },
         BT_NORMAL},
        {{"Mic1Volume", &CAudioData::GetMic1VolumeChanged, &CAudioData::SetMic1VolumeChanged},
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(0); },
         BT_NORMAL},
        {{"Mic2Volume", &CAudioData::GetMic2VolumeChanged, &CAudioData::SetMic2VolumeChanged},
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(1); },
         BT_NORMAL},
        {{"EffectVolume", &CAudioData::GetEffectVolumeChanged, &CAudioData::SetEffectVolumeChanged},
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(5); },
         BT_NORMAL},
        {{"DirectVolume", &CAudioData::GetDirectVolumeChanged, &CAudioData::SetDirectVolumeChanged},
         [](CAudioData &d) { return d.BuildMasterVolumeFrame(4); },
         BT_NORMAL},
        {{"LoadScene", &CAudioData::GetLoadSceneChanged, &CAudioData::SetLoadSceneChanged},
         [](CAudioData &d) { return d.BuildLoadSceneFrame(d.GetLoadScene()); },
         BT_LOAD_SCENE_DEVICE},
        {{"SaveScene", &CAudioData::GetSaveSceneChanged, &CAudioData::SetSaveSceneChanged},
         [](CAudioData &d) { return d.BuildSaveSceneFrame(d.GetSaveScene()); },
         BT_SAVE_SCENE_DEVICE},
    };

    // Order here only aids reading failures, since each step is tested alone on a cleared model.
    std::vector<SStep> steps;
    for (const auto &entry : rootFlags)
        steps.push_back(FlagStep<CAudioData>("", root, entry.flag, entry.expected, entry.tag));

    // Only inputs 0 to 3 are scanned, and every band each of them reports; band counts come from
    // the model passed in.
    for (int i = 0; i < 4; ++i) {
        const std::string channel = "input " + std::to_string(i);
        const std::function<CAudioInData &(CAudioData &)> in =
            [i](CAudioData &d) -> CAudioInData & { return *d.GetInData(i); };
        for (int b = 0; b < model.GetInData(i)->GetBandCount(); ++b) {
            const std::function<CFilter &(CAudioData &)> band = [i, b](CAudioData &d) -> CFilter & {
                return *d.GetInData(i)->GetBand(b);
            };
            for (const auto &flag : bandFlags)
                steps.push_back(
                    FlagStep<CFilter>(channel + " band " + std::to_string(b), band, flag,
                                      [i, b](CAudioData &d) { return d.BuildInputEqFrame(i, b); }));
        }
        // All six compressor flags of an input share its DRC frame, as the six gate flags below
        // share its noise-gate frame.
        const SFlagPair<CAudioInData> compFlags[] = {
            {"CompOn", &CAudioInData::GetCompOnChanged, &CAudioInData::SetCompOnChanged},
            {"CompThreshold", &CAudioInData::GetCompThresholdChanged,
             &CAudioInData::SetCompThresholdChanged},
            {"CompRatio", &CAudioInData::GetCompRatioChanged, &CAudioInData::SetCompRatioChanged},
            {"CompKnee", &CAudioInData::GetCompKneeChanged, &CAudioInData::SetCompKneeChanged},
            {"CompAttack", &CAudioInData::GetCompAttackChanged,
             &CAudioInData::SetCompAttackChanged},
            {"CompRelease", &CAudioInData::GetCompReleaseChanged,
             &CAudioInData::SetCompReleaseChanged},
        };
        for (const auto &flag : compFlags)
            steps.push_back(FlagStep<CAudioInData>(
                channel, in, flag, [i](CAudioData &d) { return d.BuildInputDrcFrame(i); }));
        const SFlagPair<CAudioInData> gateFlags[] = {
            {"GateOn", &CAudioInData::GetGateOnChanged, &CAudioInData::SetGateOnChanged},
            {"GateStartLevel", &CAudioInData::GetGateStartLevelChanged,
             &CAudioInData::SetGateStartLevelChanged},
            {"GateEndLevel", &CAudioInData::GetGateEndLevelChanged,
             &CAudioInData::SetGateEndLevelChanged},
            {"GateHold", &CAudioInData::GetGateHoldChanged, &CAudioInData::SetGateHoldChanged},
            {"GateAttack", &CAudioInData::GetGateAttackChanged,
             &CAudioInData::SetGateAttackChanged},
            {"GateRelease", &CAudioInData::GetGateReleaseChanged,
             &CAudioInData::SetGateReleaseChanged},
        };
        for (const auto &flag : gateFlags)
            steps.push_back(FlagStep<CAudioInData>(
                channel, in, flag, [i](CAudioData &d) { return d.BuildNoiseGateFrame(i); }));
        // Effect volume from any input yields the one mic effect mix frame, which takes no
        // channel, while direct volume yields a frame for its own channel.
        steps.push_back(
            FlagStep<CAudioInData>(channel, in,
                                   {"EffectVolume", &CAudioInData::GetEffectVolumeChanged,
                                    &CAudioInData::SetEffectVolumeChanged},
                                   [](CAudioData &d) { return d.BuildMicEffectMixFrame(); }));
        steps.push_back(
            FlagStep<CAudioInData>(channel, in,
                                   {"DirectVolume", &CAudioInData::GetDirectVolumeChanged,
                                    &CAudioInData::SetDirectVolumeChanged},
                                   [i](CAudioData &d) { return d.BuildMicDirectMixFrame(i); }));
    }

    // Outputs 0 to 4 are scanned; a < 3 marks the main outputs, the only ones whose phase, mute,
    // delay, compressor and crossover flags are scanned.
    for (int a = 0; a < 5; ++a) {
        const std::string channel = "output " + std::to_string(a);
        const std::function<CAudioOutData &(CAudioData &)> out =
            [a](CAudioData &d) -> CAudioOutData & { return *d.GetOutData(a); };
        const bool main = a < 3;
        // The last two bands a main output reports are left out of EQ scanning; OTG outputs scan
        // every band they report.
        const int bands = model.GetOutData(a)->GetBandCount() - (main ? 2 : 0);
        for (int b = 0; b < bands; ++b) {
            const std::function<CFilter &(CAudioData &)> band = [a, b](CAudioData &d) -> CFilter & {
                return *d.GetOutData(a)->GetBand(b);
            };
            for (const auto &flag : bandFlags)
                steps.push_back(FlagStep<CFilter>(
                    channel + " band " + std::to_string(b), band, flag,
                    [a, b](CAudioData &d) { return d.BuildOutputEqFrame(a, b); }));
        }
        // Volume and mute share the volume frame and the six routing flags share the mix frame, so
        // each builder is made once per output.
        const Builder volume = [a](CAudioData &d) { return d.BuildOutputVolumeFrame(a); };
        const Builder mix = [a](CAudioData &d) { return d.BuildOutputMixFrame(a); };
        steps.push_back(FlagStep<CAudioOutData>(
            channel, out,
            {"Volume", &CAudioOutData::GetVolumeChanged, &CAudioOutData::SetVolumeChanged},
            volume));
        const SFlagPair<CAudioOutData> routeFlags[] = {
            {"RouteMic1", &CAudioOutData::GetRouteMic1Changed, &CAudioOutData::SetRouteMic1Changed},
            {"RouteMic2", &CAudioOutData::GetRouteMic2Changed, &CAudioOutData::SetRouteMic2Changed},
            {"RouteEffectL", &CAudioOutData::GetRouteEffectLChanged,
             &CAudioOutData::SetRouteEffectLChanged},
            {"RouteEffectR", &CAudioOutData::GetRouteEffectRChanged,
             &CAudioOutData::SetRouteEffectRChanged},
            {"RouteMusicL", &CAudioOutData::GetRouteMusicLChanged,
             &CAudioOutData::SetRouteMusicLChanged},
            {"RouteMusicR", &CAudioOutData::GetRouteMusicRChanged,
             &CAudioOutData::SetRouteMusicRChanged},
        };
        for (const auto &flag : routeFlags)
            steps.push_back(FlagStep<CAudioOutData>(channel, out, flag, mix));
        // OTG outputs stop after EQ, volume and routing; their phase and mute appear among the
        // foreign flags.
        if (!main)
            continue;
        steps.push_back(FlagStep<CAudioOutData>(
            channel, out,
            {"Phase", &CAudioOutData::GetPhaseChanged, &CAudioOutData::SetPhaseChanged},
            [a](CAudioData &d) { return d.BuildOutputPhaseFrame(a); }));
        steps.push_back(FlagStep<CAudioOutData>(
            channel, out, {"Mute", &CAudioOutData::GetMuteChanged, &CAudioOutData::SetMuteChanged},
            volume));
        steps.push_back(FlagStep<CAudioOutData>(
            channel, out,
            {"Delay", &CAudioOutData::GetDelayChanged, &CAudioOutData::SetDelayChanged},
            [a](CAudioData &d) { return d.BuildOutputDelayFrame(a); }));
        const SFlagPair<CAudioOutData> compFlags[] = {
            {"CompOn", &CAudioOutData::GetCompOnChanged, &CAudioOutData::SetCompOnChanged},
            {"CompThreshold", &CAudioOutData::GetCompThresholdChanged,
             &CAudioOutData::SetCompThresholdChanged},
            {"CompRatio", &CAudioOutData::GetCompRatioChanged, &CAudioOutData::SetCompRatioChanged},
            {"CompKnee", &CAudioOutData::GetCompKneeChanged, &CAudioOutData::SetCompKneeChanged},
            {"CompAttack", &CAudioOutData::GetCompAttackChanged,
             &CAudioOutData::SetCompAttackChanged},
            {"CompRelease", &CAudioOutData::GetCompReleaseChanged,
             &CAudioOutData::SetCompReleaseChanged},
        };
        for (const auto &flag : compFlags)
            steps.push_back(FlagStep<CAudioOutData>(
                channel, out, flag, [a](CAudioData &d) { return d.BuildOutputDrcFrame(a); }));
        const std::function<CFilter &(CAudioData &)> hp = [a](CAudioData &d) -> CFilter & {
            return *d.GetOutData(a)->GetCrossoverHp();
        };
        const std::function<CFilter &(CAudioData &)> lp = [a](CAudioData &d) -> CFilter & {
            return *d.GetOutData(a)->GetCrossoverLp();
        };
        // Each crossover flag yields the frame of its own section, high-pass or low-pass.
        for (const auto &flag : xoverFlags)
            steps.push_back(FlagStep<CFilter>(channel + " high-pass", hp, flag, [a](CAudioData &d) {
                return d.BuildOutputHighPassFrame(a);
            }));
        for (const auto &flag : xoverFlags)
            steps.push_back(FlagStep<CFilter>(channel + " low-pass", lp, flag, [a](CAudioData &d) {
                return d.BuildOutputLowPassFrame(a);
            }));
    }

    // One effect-parameters frame carries the echo's extra, delay, decay, wet and dry and the
    // reverb's room size, width, pre-delay, dry, dry-wet ratio and wet.
    const Builder params = [](CAudioData &d) { return d.BuildEffectParamsFrame(); };
    const std::function<CAudioEchoData &(CAudioData &)> echo =
        [](CAudioData &d) -> CAudioEchoData & { return *d.GetEcho(); };
    const std::function<CAudioReverbData &(CAudioData &)> reverb =
        [](CAudioData &d) -> CAudioReverbData & { return *d.GetReverb(); };
    // Echo and reverb scan all but the last two bands they report; their high-pass and low-pass
    // settings have frames of their own below.
    for (int b = 0; b < model.GetEcho()->GetBandCount() - 2; ++b) {
        const std::function<CFilter &(CAudioData &)> band = [b](CAudioData &d) -> CFilter & {
            return *d.GetEcho()->GetBand(b);
        };
        for (const auto &flag : bandFlags)
            steps.push_back(
                FlagStep<CFilter>("echo band " + std::to_string(b), band, flag,
                                  [b](CAudioData &d) { return d.BuildEchoEqFrame(b); }));
    }
    for (int b = 0; b < model.GetReverb()->GetBandCount() - 2; ++b) {
        const std::function<CFilter &(CAudioData &)> band = [b](CAudioData &d) -> CFilter & {
            return *d.GetReverb()->GetBand(b);
        };
        for (const auto &flag : bandFlags)
            steps.push_back(
                FlagStep<CFilter>("reverb band " + std::to_string(b), band, flag,
                                  [b](CAudioData &d) { return d.BuildReverbEqFrame(b); }));
    }
    const struct
    {
        SFlagPair<CAudioEchoData> flag;
        Builder expected;
    } echoFlags[] = {
        {{"HpFreq", &CAudioEchoData::GetHpFreqChanged, &CAudioEchoData::SetHpFreqChanged},
         [](CAudioData &d) { return d.BuildEchoHighPassFrame(); }},
        {{"LpFreq", &CAudioEchoData::GetLpFreqChanged, &CAudioEchoData::SetLpFreqChanged},
         [](CAudioData &d) { return d.BuildEchoLowPassFrame(); }},
        {{"Extra", &CAudioEchoData::GetExtraChanged, &CAudioEchoData::SetExtraChanged}, params},
        {{"Volume", &CAudioEchoData::GetVolumeChanged, &CAudioEchoData::SetVolumeChanged},
         [](CAudioData &d) { return d.BuildEchoVolumeFrame(); }},
        {{"Delay", &CAudioEchoData::GetDelayChanged, &CAudioEchoData::SetDelayChanged}, params},
        {{"Decay", &CAudioEchoData::GetDecayChanged, &CAudioEchoData::SetDecayChanged}, params},
        {{"Wet", &CAudioEchoData::GetWetChanged, &CAudioEchoData::SetWetChanged}, params},
        {{"Dry", &CAudioEchoData::GetDryChanged, &CAudioEchoData::SetDryChanged}, params},
    };
    for (const auto &entry : echoFlags)
        steps.push_back(FlagStep<CAudioEchoData>("echo", echo, entry.flag, entry.expected));
    const struct
    {
        SFlagPair<CAudioReverbData> flag;
        Builder expected;
    } reverbFlags[] = {
        {{"HpFreq", &CAudioReverbData::GetHpFreqChanged, &CAudioReverbData::SetHpFreqChanged},
         [](CAudioData &d) { return d.BuildReverbHighPassFrame(); }},
        {{"LpFreq", &CAudioReverbData::GetLpFreqChanged, &CAudioReverbData::SetLpFreqChanged},
         [](CAudioData &d) { return d.BuildReverbLowPassFrame(); }},
        {{"Volume", &CAudioReverbData::GetVolumeChanged, &CAudioReverbData::SetVolumeChanged},
         [](CAudioData &d) { return d.BuildReverbVolumeFrame(); }},
        {{"RoomSize", &CAudioReverbData::GetRoomSizeChanged, &CAudioReverbData::SetRoomSizeChanged},
         params},
        {{"Width", &CAudioReverbData::GetWidthChanged, &CAudioReverbData::SetWidthChanged}, params},
        {{"PreDelay", &CAudioReverbData::GetPreDelayChanged, &CAudioReverbData::SetPreDelayChanged},
         params},
        {{"Dry", &CAudioReverbData::GetDryChanged, &CAudioReverbData::SetDryChanged}, params},
        {{"DryWetRatio", &CAudioReverbData::GetDryWetRatioChanged,
          &CAudioReverbData::SetDryWetRatioChanged},
         params},
        {{"Wet", &CAudioReverbData::GetWetChanged, &CAudioReverbData::SetWetChanged}, params},
    };
    for (const auto &entry : reverbFlags)
        steps.push_back(FlagStep<CAudioReverbData>("reverb", reverb, entry.flag, entry.expected));
    return steps;
}

// Each scanned flag, raised alone, must give exactly its reference frame and tag, be cleared by
// that one call, and leave the next call returning the poll, which proves nothing else was raised
// or left.
TEST_F(ChangeScan, EachScannedFlagAloneYieldsItsFrameAndIsCleared)
{
    const std::vector<SStep> steps = EveryScannedFlag(*m_data);
    for (const SStep &step : steps) {
        SCOPED_TRACE(step.name);
        // SetAllChangedFlags leaves the virtual-bass switch and scene request flags alone, so
        // those three are cleared by hand to keep an earlier step from leaking into this one.
        m_data->SetAllChangedFlags(0);
        m_data->SetVBassSwitchChanged(0);
        m_data->SetLoadSceneChanged(0);
        m_data->SetSaveSceneChanged(0);
        step.raise(*m_data);
        // Checks the step table itself: if a raise set nothing, the rest of the step would pass or
        // fail for the wrong reason.
        ASSERT_NE(step.flag(*m_data), 0);
        const std::string expected = Expected(step.expected);
        const auto frame = Scan();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Hex(frame.get()), expected);
        EXPECT_EQ(frame->GetCommandTag(), step.tag);
        EXPECT_EQ(step.flag(*m_data), 0);
        // A second call in the same step must find nothing owned still raised.
        EXPECT_EQ(Hex(Scan().get()), POLL);
    }
}

// With nothing raised, every call returns the poll, tagged BT_LINK_STATUS with GetNoReply 0, and
// repeating the call raises nothing.
TEST_F(ChangeScan, NothingRaisedGivesThePollAndChangesNothing)
{
    for (int call = 0; call < 3; ++call) {
        const auto frame = Scan();
        EXPECT_EQ(Hex(frame.get()), POLL);
        EXPECT_EQ(frame->GetCommandTag(), BT_LINK_STATUS);
        EXPECT_EQ(frame->GetNoReply(), 0);
    }
}

// After call i, exactly the steps listed after i in ScanOrder are still raised, e.g. after the
// third call (i = 2) only steps 3 onward; the poll comes only once all are drained.
TEST_F(ChangeScan, EveryGroupInOrderOneFlagPerCall)
{
    const std::vector<SStep> steps = ScanOrder();
    const std::vector<SForeignFlag> foreign = ForeignFlags();
    // Raised backwards and mixed with foreign flags: the order comes from the scan alone.
    for (const SForeignFlag &f : foreign)
        f.raise(*m_data);
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        it->raise(*m_data);

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].name);
        const std::string expected = Expected(steps[i].expected);
        const auto frame = Scan();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(Hex(frame.get()), expected);
        EXPECT_EQ(frame->GetCommandTag(), steps[i].tag);
        for (std::size_t j = 0; j < steps.size(); ++j)
            EXPECT_EQ(steps[j].flag(*m_data) != 0, j > i) << "flag of " << steps[j].name;
    }
    // The poll appears although every foreign flag is still raised, so those flags never count as
    // pending.
    EXPECT_EQ(Hex(Scan().get()), POLL);
    for (const SForeignFlag &f : foreign)
        EXPECT_NE(f.flag(*m_data), 0) << f.name;
}

// Setting two values on one band raises two flags, which give the same frame on two calls:
// frequency is cleared on the first call and gain on the second.
TEST_F(ChangeScan, BandWithTwoChangesIsSentTwice)
{
    CFilter &band = *In(*m_data, 2).GetBand(3);
    band.SetFreq(1000);
    band.SetGain(300);
    // Built once after both setters; both scans must reproduce it, so the first frame already
    // carries both new values.
    const std::string frame = Expected([](CAudioData &d) { return d.BuildInputEqFrame(2, 3); });

    EXPECT_EQ(Hex(Scan().get()), frame);
    EXPECT_EQ(band.GetFreqChanged(), 0);
    EXPECT_NE(band.GetGainChanged(), 0);
    EXPECT_EQ(Hex(Scan().get()), frame);
    EXPECT_EQ(band.GetGainChanged(), 0);
    EXPECT_EQ(Hex(Scan().get()), POLL);
}

// Setters raise flags as they store values. Whatever order they are called in, the virtual-bass
// frame precedes effect parameters, then the load request precedes the save, and both scene
// requests come last before the poll. Byte 3 of a frame is checked against the DSP_ constants.
TEST_F(ChangeScan, VirtualBassFirstSceneRequestsLast)
{
    m_data->SetSaveScene(2);
    m_data->SetLoadScene(3);
    m_data->GetReverb()->SetWet(40);
    m_data->SetVBassIntensity(60);

    const auto first = Scan();
    EXPECT_EQ(first->GetData()[3], DSP_VBASS);
    const auto second = Scan();
    EXPECT_EQ(second->GetData()[3], DSP_EFFECT_PARAMS);
    const auto load = Scan();
    EXPECT_EQ(Hex(load.get()), "A5 06 F9 06 03 08");
    EXPECT_EQ(load->GetCommandTag(), BT_LOAD_SCENE_DEVICE);
    const auto save = Scan();
    EXPECT_EQ(Hex(save.get()), "A5 06 F9 05 02 06");
    EXPECT_EQ(save->GetCommandTag(), BT_SAVE_SCENE_DEVICE);
    EXPECT_EQ(Hex(Scan().get()), POLL);
}

// Scene 0 yields a shorter frame than other scenes, still tagged as a device load.
TEST_F(ChangeScan, FactorySettingsRequest)
{
    m_data->SetLoadScene(0);
    const auto frame = Scan();
    EXPECT_EQ(Hex(frame.get()), "A5 05 F9 07 05");
    EXPECT_EQ(frame->GetCommandTag(), BT_LOAD_SCENE_DEVICE);
}

// SetAllChangedFlags(0) drops the output delay change but not the load request or the virtual-bass
// switch, which come out in that order before the poll.
TEST_F(ChangeScan, SetAllChangedFlagsLeavesSceneRequestsAndVirtualBassPending)
{
    m_data->SetLoadScene(4);
    m_data->SetVBassSwitch(1);
    m_data->GetOutData(1)->SetDelay(100);
    m_data->SetAllChangedFlags(0);

    EXPECT_EQ(Scan()->GetData()[3], DSP_VBASS);
    EXPECT_EQ(Hex(Scan().get()), "A5 06 F9 06 04 09");
    EXPECT_EQ(Hex(Scan().get()), POLL);
}

} // namespace
