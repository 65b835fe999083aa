/*
 * Turns the EQ RESET and EQ BYPASS buttons into changes of the audio model and into lists of band
 * frames. A tab index selects a row of TAB_EQ, or on tab 3 the echo or reverb. Owner and
 * EffectOwner wrap a channel's band list and its EQ switch, so reset, bypass and batch code treat
 * inputs, outputs and effects alike. The partner rule reads the link groups to decide whether the
 * row's second channel changes and is sent too. Frames carry the model's values at the moment
 * BuildEqBatch runs, so a batch is built after ResetTabEq or BypassTabEq.
 */
#include "app/eqreset.h"

#include "link/senddata.h"
#include "model/audiodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/filter.h"
#include "model/sharedglobals.h"

#include <functional>

namespace {

// Tab 3 is the effect tab: its TAB_EQ row is empty and TabEq refuses it.
constexpr int TAB_EFFECT = 3;
constexpr int FLAT_Q_INDEX = 10;
constexpr int FLAT_GAIN_INDEX = 240;
constexpr int SMALL_TABLE_MUSIC_BANDS = 7; // music bands taken from g_smallOutputEqFreqs

enum class EPartner { None, Always, MicLinked, OutLinked };

/// What the two buttons act on for one channel tab (the effect tab aside).
struct STabEq
{
    bool input;
    int channel;    // the tab's own channel
    int partner;    // the second channel, or -1
    EPartner rule;  // when the partner goes along
    int batchBands; // bands per channel that the batch sends
    int switchOn;   // channel whose EQ switch the reset turns on
    double *freqs;  // default centre frequencies
};

// Indexed by tab: rows 0..2 are input tabs, row 3 stands for the effect tab and is left empty,
// rows 4..7 are output tabs. For the music and OTG pairs switchOn names the right channel, not the
// tab's own.
const STabEq TAB_EQ[] = {
    {true, IN_CH_MUSIC_L, IN_CH_MUSIC_R, EPartner::Always, 7, IN_CH_MUSIC_R, g_smallOutputEqFreqs},
    {true, IN_CH_MIC1, IN_CH_MIC2, EPartner::MicLinked, 12, IN_CH_MIC1, g_inputEqFreqs},
    {true, IN_CH_MIC2, IN_CH_MIC1, EPartner::MicLinked, 12, IN_CH_MIC2, g_inputEqFreqs},
    {},
    {false, OUT_CH_MAIN_L, OUT_CH_MAIN_R, EPartner::OutLinked, 10, OUT_CH_MAIN_L, g_outputEqFreqs},
    {false, OUT_CH_MAIN_R, OUT_CH_MAIN_L, EPartner::OutLinked, 10, OUT_CH_MAIN_R, g_outputEqFreqs},
    {false, OUT_CH_SUB, -1, EPartner::None, 5, OUT_CH_SUB, g_smallOutputEqFreqs},
    {false, OUT_CH_OTG_L, OUT_CH_OTG_R, EPartner::Always, 7, OUT_CH_OTG_R, g_smallOutputEqFreqs},
};

// Returns null for a tab outside the table or for the effect tab, so callers never reach the empty
// row and its null freqs.
const STabEq *TabEq(int tab)
{
    if (tab < 0 || tab >= int(std::size(TAB_EQ)) || tab == TAB_EFFECT)
        return nullptr;
    return &TAB_EQ[tab];
}

// A stereo pair always goes together. Mic 1 and 2, or main left and right, go together only while
// both members sit in the same link group.
bool PartnerGoesAlong(const STabEq &t)
{
    switch (t.rule) {
    case EPartner::None:
        return false;
    case EPartner::Always:
        return true;
    case EPartner::MicLinked:
        return g_micLinkGroup[0] == g_micLinkGroup[1];
    case EPartner::OutLinked:
        return g_outLinkGroup[0] == g_outLinkGroup[1];
    }
    return false;
}

/// One owner of a band list as the buttons see it: its bands and its EQ switch.
struct SEqOwner
{
    CEqChannel *eq;
    std::function<void(int)> setEnable;
    int eqBands; // filters before the crossover sections
};

// Output channels up to OUT_CH_SUB end in two crossover filters, which eqBands leaves out: a band
// count of 12 gives 10 EQ bands. Input channels reset all their bands.
SEqOwner Owner(CAudioData &model, bool input, int channel)
{
    if (input) {
        CAudioInData *ch = model.GetInData(channel);
        return {ch, [ch](int on) { ch->SetEqEnable(on); }, ch->GetBandCount()};
    }
    CAudioOutData *ch = model.GetOutData(channel);
    const int crossovers = channel <= OUT_CH_SUB ? 2 : 0;
    return {ch, [ch](int on) { ch->SetEqEnable(on); }, ch->GetBandCount() - crossovers};
}

// The echo and reverb lists likewise end in two sections that the reset leaves alone.
SEqOwner EffectOwner(CAudioData &model, int curEffect)
{
    if (curEffect == 0) {
        CAudioEchoData *e = model.GetEcho();
        return {e, [e](int on) { e->SetEqEnable(on); }, e->GetBandCount() - 2};
    }
    CAudioReverbData *r = model.GetReverb();
    return {r, [r](int on) { r->SetEqEnable(on); }, r->GetBandCount() - 2};
}

/// Default frequency of band b on tab t. Music bands 7..9 have no entry in the small output
/// table; they take the music table's own defaults.
int DefaultFreq(const STabEq &t, int b)
{
    // Band 8 of the music tab thus comes from g_musicEqFreqs[8], and band 3 from
    // g_smallOutputEqFreqs[3].
    if (t.input && t.channel == IN_CH_MUSIC_L && b >= SMALL_TABLE_MUSIC_BANDS)
        return int(g_musicEqFreqs[b]);
    return int(t.freqs[b]);
}

void ResetBands(const SEqOwner &owner, const std::function<int(int)> &freq)
{
    for (int b = 0; b < owner.eqBands; ++b)
        ResetEqBand(*owner.eq->GetBand(b), freq(b));
}

} // namespace

// Both the indices and the displayed frequency and Q values are written. The change flags are
// cleared only after every setter and OnFreqChanged have run, so whatever those calls marked is
// dropped.
void ResetEqBand(CFilter &band, int freq)
{
    band.SetFreqLocked(0);
    band.SetType(0);
    band.SetFreq(freq);
    band.SetQ(FLAT_Q_INDEX);
    band.SetGain(FLAT_GAIN_INDEX);
    band.SetFreqValue(freq);
    band.SetQValue(FLAT_Q_INDEX);
    band.OnFreqChanged();
    band.SetEnable(1);
    band.SetTypeChanged(0);
    band.SetFreqChanged(0);
    band.SetQChanged(0);
    band.SetGainChanged(0);
    band.SetEnableChanged(0);
}

// Resets the own channel first, then the partner when its rule lets it, then turns EQ on for
// switchOn. The partner takes the same default frequencies as the own channel. An unknown tab
// changes nothing.
void ResetTabEq(CAudioData &model, int tab, int curEffect)
{
    if (tab == TAB_EFFECT) {
        const SEqOwner effect = EffectOwner(model, curEffect);
        ResetBands(effect, [](int b) { return int(g_effectEqFreqs[b]); });
        effect.setEnable(1);
        return;
    }
    const STabEq *t = TabEq(tab);
    if (!t)
        return;
    const auto freq = [t](int b) { return DefaultFreq(*t, b); };
    ResetBands(Owner(model, t->input, t->channel), freq);
    if (t->partner >= 0 && PartnerGoesAlong(*t))
        ResetBands(Owner(model, t->input, t->partner), freq);
    Owner(model, t->input, t->switchOn).setEnable(1);
}

// The new state comes from the own channel's switch: 0 becomes 1, anything else becomes 0. The
// partner copies that new state rather than toggling its own, so a linked pair that differed ends
// equal. An unknown tab returns 0 and changes nothing.
int BypassTabEq(CAudioData &model, int tab, int curEffect)
{
    if (tab == TAB_EFFECT) {
        const SEqOwner effect = EffectOwner(model, curEffect);
        const int state = effect.eq->GetEqEnable() == 0 ? 1 : 0;
        effect.setEnable(state);
        return state;
    }
    const STabEq *t = TabEq(tab);
    if (!t)
        return 0;
    const SEqOwner own = Owner(model, t->input, t->channel);
    const int state = own.eq->GetEqEnable() == 0 ? 1 : 0;
    own.setEnable(state);
    if (t->partner >= 0 && PartnerGoesAlong(*t))
        Owner(model, t->input, t->partner).setEnable(own.eq->GetEqEnable());
    return state;
}

// Echo, reverb and input batches share one tag; only the two output kinds have tags of their own.
std::int32_t EqBatchTag(EEqBatch kind)
{
    if (kind == EEqBatch::OutputReset)
        return BT_EQRESET_OUTCH;
    if (kind == EEqBatch::OutputBypass)
        return BT_EQBYPASS_OUTCH;
    // The input channels' batches and the effects'.
    return BT_EQBYPASS_INCH;
}

// Effect batches hold frames for bands 0..2 of the echo or reverb, whatever tab is given. Channel
// batches send batchBands bands of the own channel and, when the partner goes along, of the
// partner: a linked mic tab gives up to 12 + 12 = 24 frames, the sub tab up to 5. The add step
// skips any frame the model does not build.
SEqBatch BuildEqBatch(CAudioData &model, EEqBatch kind, int tab)
{
    SEqBatch batch;
    batch.tag = EqBatchTag(kind);
    const auto add = [&batch](std::unique_ptr<CSendData> frame) {
        if (!frame)
            return;
        frame->SetCommandTag(batch.tag);
        batch.frames.push_back(std::move(frame));
    };
    switch (kind) {
    case EEqBatch::EchoReset:
    case EEqBatch::EchoBypass:
    case EEqBatch::ReverbReset:
    case EEqBatch::ReverbBypass: {
        const bool echo = kind == EEqBatch::EchoReset || kind == EEqBatch::EchoBypass;
        for (int b = 0; b < 3; ++b)
            add(echo ? model.BuildEchoEqFrame(b) : model.BuildReverbEqFrame(b));
        return batch;
    }
    case EEqBatch::InputReset:
    case EEqBatch::InputBypass:
    case EEqBatch::OutputReset:
    case EEqBatch::OutputBypass:
        break;
    }

    const bool input = kind == EEqBatch::InputReset || kind == EEqBatch::InputBypass;
    const STabEq *t = TabEq(tab);
    if (!t || t->input != input)
        return batch;
    const auto channelFrames = [&](int channel) {
        for (int b = 0; b < t->batchBands; ++b)
            add(input ? model.BuildInputEqFrame(channel, b) : model.BuildOutputEqFrame(channel, b));
    };
    channelFrames(t->channel);
    if (t->partner >= 0 && PartnerGoesAlong(*t))
        channelFrames(t->partner);
    return batch;
}
