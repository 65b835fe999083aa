/*
 * Builds, loads, exports and plots a band list. CreateBands picks a default-frequency table by
 * owner kind and appends the PEQ bands. For output lists that are not allPeq, and for effect
 * lists, it then appends the high-pass and low-pass sections, which later calls find as the last
 * two filters. The loaders copy image records into filters, recompute them and clear the flags
 * their setters raised; the exports write filter values back while holding CSceneImageLock. For
 * the graph, SetPlotRect lays out the list's curve and every filter, and CurveFromSum adds the
 * chosen filters' responses at each grid point into y pixels.
 */
#include "model/eq.h"

#include "globaldefinelib/conversions.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <algorithm>
#include <cassert>
#include <span>

namespace {

/// Default frequency of PEQ band i from a table filled at start-up, truncated to whole Hz.
int DefaultFreq(std::span<const double> table, int i)
{
    // The assert checks the index only in debug builds; the clamp keeps other builds inside the
    // table, so an index past the end takes the last frequency.
    assert(i >= 0 && i < static_cast<int>(table.size()));
    return SaturatingTrunc(table[std::clamp<std::size_t>(i, 0, table.size() - 1)]);
}

/// Band type of a processor type code: the shelves have their own codes.
int TypeFromDeviceCode(int code)
{
    switch (code) {
    case EQ_CODE_PEAK:
        return FILTER_PEQ;
    case EQ_CODE_LOW_SHELF:
        return FILTER_LOW_SHELF;
    case EQ_CODE_HIGH_SHELF:
        return FILTER_HIGH_SHELF;
    // Any other code is taken unchanged as the band type.
    default:
        return code;
    }
}

// Clears the family, frequency, gain and enable flags that a load's setters raised, so a loaded
// section is not reported as changed.
void ClearLoadedXoverFlags(CFilter &section)
{
    section.SetXoverFamilyChanged(0);
    section.SetXoverFreqChanged(0);
    section.SetXoverGainChanged(0);
    section.SetXoverEnableChanged(0);
}

} // namespace

CEQ::~CEQ()
{
    DeleteBands();
}

void CEQ::DeleteBands()
{
    m_bands.clear();
}

CFilter &CEQ::AppendFilter(int ownerKind, int channel)
{
    // Each filter lives on the heap, so pointers from GetAt stay valid as more filters are
    // appended; its band index is its position at the time it is appended.
    m_bands.push_back(std::make_unique<CFilter>());
    CFilter &f = *m_bands.back();
    f.SetBandIndex(GetSize() - 1);
    f.SetOwnerKind(ownerKind);
    f.SetChannel(channel);
    return f;
}

void CEQ::CreateBands(int ownerKind, int channel, int count, int allPeq)
{
    // Stored even for an unknown owner kind, which then gets no filters at all.
    m_ownerKind = ownerKind;
    std::span<const double> table;
    int peqCount = count;
    bool crossovers = false;
    switch (ownerKind) {
    case EQ_OWNER_INPUT:
        table = g_inputEqFreqs;
        break;
    case EQ_OWNER_OUTPUT:
        // allPeq makes every filter a PEQ band from the small table and adds no sections.
        if (allPeq) {
            table = g_smallOutputEqFreqs;
        } else {
            // Channel 2 uses the small table as well; for example, count 10 gives 8 PEQ bands and
            // then the two sections.
            table = channel == 2 ? std::span<const double>(g_smallOutputEqFreqs)
                                 : std::span<const double>(g_outputEqFreqs);
            peqCount = count - 2;
            crossovers = true;
        }
        break;
    case EQ_OWNER_ECHO:
    case EQ_OWNER_REVERB:
        table = g_effectEqFreqs;
        peqCount = count - 2;
        crossovers = true;
        break;
    default:
        return;
    }
    for (int i = 0; i < peqCount; ++i) {
        CFilter &band = AppendFilter(ownerKind, channel);
        const int freq = DefaultFreq(table, i);
        // Band defaults: frequency unlocked, peaking type, the table frequency in whole Hz, and Q
        // index 10, which SetQValue turns into Q 1.0 without touching the stored index.
        band.SetFreqLocked(0);
        band.SetType(FILTER_PEQ);
        band.SetFreq(freq);
        band.SetFreqValue(freq);
        // Runs once type and frequency are both set, so it lays out the PEQ handle and computes
        // its response.
        band.OnFreqChanged();
        band.SetQValue(10);
    }
    if (!crossovers)
        return;
    // The high-pass starts at 20 Hz and the low-pass at 20000 Hz, the values at which CalcResponse
    // flattens each. A new list's sections therefore add nothing to the summed curve.
    CFilter &hp = AppendFilter(ownerKind, channel);
    hp.SetType(FILTER_XOVER_HP);
    hp.SetXoverFreq(20);
    hp.SetXoverFreqValue(20);
    hp.LayoutCrossoverHandle();
    hp.CalcResponse();
    CFilter &lp = AppendFilter(ownerKind, channel);
    lp.SetType(FILTER_XOVER_LP);
    lp.SetXoverFreq(20000);
    lp.SetXoverFreqValue(20000);
    lp.LayoutCrossoverHandle();
    lp.CalcResponse();
}

void CEQ::LoadBand(const SEqBandRecord &record, int band)
{
    // Gain and Q are converted from device units and the frequency is clamped. The On...Changed
    // calls then recompute the handles and the response for the new type. Last, every flag raised
    // by the setters is cleared.
    CFilter &f = *m_bands[band];
    f.SetGain(EqGainFromDevice(record.gain));
    f.SetFreq(ClampFreqHz(record.freq));
    f.SetQ(EqQFromDevice(record.q));
    f.SetType(TypeFromDeviceCode(record.type));
    f.SetEnable(record.enable);
    f.OnTypeChanged();
    f.OnGainChanged();
    f.OnFreqChanged();
    f.OnQChanged();
    f.LayoutHandle();
    f.CalcResponse();
    f.SetTypeChanged(0);
    f.SetFreqChanged(0);
    f.SetGainChanged(0);
    f.SetQChanged(0);
    f.SetEnableChanged(0);
}

void CEQ::LoadCrossover(CFilter &section, int sw, int family, int slope, int freq, int gain)
{
    // Sets family and slope without raising flags or writing the image, unlike SetXoverFamily and
    // SetXoverSlope.
    section.StoreXoverCode(family, slope);
    const int f = ClampXoverFreqHz(freq);
    section.SetXoverFreq(f);
    section.SetXoverFreqValue(f);
    // CalcResponse depends on this index: index 0 flattens a high-pass and the last index flattens
    // a low-pass.
    section.SetXoverGridIndex(FindGridIndex(f));
    section.SetXoverGain(XoverGainToIndex(gain));
    section.SetXoverEnable(sw);
    section.OnHpFamilyChanged(); // the same recompute under every name
    ClearLoadedXoverFlags(section);
}

void CEQ::LoadCrossovers(const SXoverRecord &record)
{
    // A section's family and slope come from one code: high-pass codes are odd and low-pass codes
    // even. For example, high-pass code 19 gives family 1 and slope 1, and low-pass code 20 gives
    // family 1 and slope 2.
    LoadCrossover(*GetCrossoverHp(), record.hp_switch, CFilter::HpCodeToFamily(record.hp_code),
                  CFilter::HpCodeToSlope(record.hp_code), record.hp_freq, record.hp_gain);
    LoadCrossover(*GetCrossoverLp(), record.lp_switch, CFilter::LpCodeToFamily(record.lp_code),
                  CFilter::LpCodeToSlope(record.lp_code), record.lp_freq, record.lp_gain);
}

// Effect sections carry only a frequency; family, slope, gain and enable stay as they are.
void CEQ::LoadEffectFreq(CFilter &section, int freq)
{
    section.SetXoverFreq(freq);
    section.SetXoverFreqValue(freq);
    section.SetXoverGridIndex(FindGridIndex(freq));
    section.OnHpFreqChanged();
    ClearLoadedXoverFlags(section);
}

void CEQ::LoadEffectHpFreq(const SEqBandRecord &record)
{
    // Whatever ClampFreqHz gives is then clamped again to the effect range, so a record of 5000 Hz
    // that passes the first clamp becomes a 1000 Hz high-pass.
    LoadEffectFreq(*GetCrossoverHp(), std::clamp(ClampFreqHz(record.freq), 20, 1000));
}

void CEQ::LoadEffectLpFreq(const SEqBandRecord &record)
{
    LoadEffectFreq(*GetCrossoverLp(), std::clamp(ClampFreqHz(record.freq), 5000, 20000));
}

void CEQ::LoadBandBasic(const SEqBandRecord &record, int band)
{
    // Unlike LoadBand, nothing is recomputed and no flags are cleared. The record's q is read as a
    // tenths index into the Q value only.
    CFilter &f = *m_bands[band];
    f.SetFreq(record.freq);
    f.SetQValue(record.q);
    f.SetType(FILTER_PEQ);
}

void CEQ::ExportBand(SEqBandRecord &record, int band) const
{
    const CFilter &f = *m_bands[band];
    // The lock is held while the four fields are written. Gain and Q go out as the stored indexes,
    // not as the doubles.
    CSceneImageLock lock;
    record.type = f.GetType();
    record.freq = f.GetFreq();
    record.gain = f.GetGainIndex();
    record.q = f.GetQIndex();
}

void CEQ::ExportCrossoverFreqs(SXoverRecord &record) const
{
    CSceneImageLock lock;
    record.hp_freq = GetCrossoverHp()->GetXoverFreq();
    record.lp_freq = GetCrossoverLp()->GetXoverFreq();
}

void CEQ::SetPlotRect(const QRect &plot)
{
    m_plotHeight = plot.height();
    m_plotWidth = plot.width();
    // The list's own curve gets an x for each grid point and a flat y at mid-height before every
    // filter is laid out for the new size.
    LayoutChannelCurve(m_curve, m_plotWidth, m_plotHeight);
    for (const auto &f : m_bands)
        f->SetPlotRect(plot);
}

void CEQ::CurveFromSum(const std::vector<const CFilter *> &filters)
{
    // Adds the filters' dB responses at each grid point, so flattened sections add nothing. A
    // disabled band still adds its curve, because CalcResponse ignores the enable.
    for (int i = 0; i < g_freqGridCount; ++i) {
        double sum = 0.0;
        for (const CFilter *f : filters)
            sum += f->GetResponse()[i];
        m_curve[i].setY(DbToPlotY(sum, m_plotHeight) + 10.0f);
    }
}

void CEQ::CalcSumCurve()
{
    std::vector<const CFilter *> filters;
    filters.reserve(m_bands.size());
    for (const auto &f : m_bands)
        filters.push_back(f.get());
    CurveFromSum(filters);
}

void CEQ::CalcBandCurve(int band)
{
    // The same conversion as the sum, over one filter, so a single band's curve can be drawn.
    CurveFromSum({m_bands[band].get()});
}

void CEQ::CopyFrom(const CEQ &other)
{
    // A shorter source leaves the remaining filters as they are.
    const int count = std::min(GetSize(), other.GetSize());
    for (int i = 0; i < count; ++i)
        m_bands[i]->CopyFrom(*other.m_bands[i]);
}

void CEQ::CopyPeqBandsFrom(const CEQ &other, int kind)
{
    // Any kind other than 1 or 2 copies nothing.
    if (kind != 1 && kind != 2)
        return;
    // Minus two leaves out the two section filters at the end; two lists of 5 filters copy 3.
    const int count = std::min(GetSize(), other.GetSize()) - 2;
    for (int i = 0; i < count; ++i)
        m_bands[i]->CopyFrom(*other.m_bands[i]);
}

void CEQ::Serialize(CArchive &ar)
{
    for (const auto &f : m_bands)
        f->Serialize(ar);
}

CFilter *CEQ::GetCrossoverHp() const
{
    // The assert runs only in debug builds. Otherwise a list of fewer than two filters gives null,
    // and any other list gives its second-last filter whatever its type.
    assert(GetSize() >= 2 && m_bands[GetSize() - 2]->GetType() == FILTER_XOVER_HP);
    return GetSize() >= 2 ? m_bands[GetSize() - 2].get() : nullptr;
}

CFilter *CEQ::GetCrossoverLp() const
{
    assert(GetSize() >= 1 && m_bands.back()->GetType() == FILTER_XOVER_LP);
    return m_bands.empty() ? nullptr : m_bands.back().get();
}

void CEQ::SetBandChangedFlags(int value, int band)
{
    m_bands[band]->SetAllChangedFlags(value);
}

void CEQ::SetFreqLockedAll(int value)
{
    for (const auto &f : m_bands)
        f->SetFreqLocked(value);
}

// ---- Channel curves ----

void LayoutChannelCurve(CurvePoints &curve, int width, int height)
{
    // x is the grid frequency's position plus the left margin. height / 2 is integer division, so
    // an odd height rounds down.
    for (int i = 0; i < g_freqGridCount; ++i)
        curve[i] = QPointF(FreqToPlotX(g_freqGrid[i], width) + static_cast<float>(PLOT_MARGIN_X),
                           static_cast<float>(height / 2));
}

int DeriveEqEnable(const SEqBandRecord *bands, int first, int last)
{
    // When first > last the loop does not run and the result is 0. Enables 0, 2, 0 give 0: the
    // last one, not the largest.
    int enable = 0;
    for (int b = first; b <= last; ++b) {
        enable = bands[b].enable;
        if (enable == 1)
            break;
    }
    return enable;
}
