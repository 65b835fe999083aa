#pragma once

#include "model/filter.h"

#include <QPointF>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
struct SEqBandRecord;
struct SXoverRecord;

/// A curve in control pixels, one point per g_freqGrid point.
using CurvePoints = std::array<QPointF, g_freqGridCount>;

// The ordered band list of one channel or effect: the PEQ bands in band order, followed on
// lists with crossovers by the high-pass and the low-pass section. It owns its filters, loads
// them from image records, lays them out and sums their responses into one curve.
class CEQ
{
public:
    CEQ() = default;
    CEQ(const CEQ &) = delete;
    CEQ &operator=(const CEQ &) = delete;
    ~CEQ();

    /// Creates the filters with their default values from the default frequency tables.
    void CreateBands(int ownerKind, int channel, int count, int allPeq);
    void DeleteBands();

    int GetSize() const { return static_cast<int>(m_bands.size()); }
    CFilter *GetAt(int i) const { return m_bands[i].get(); }
    int GetOwnerKind() const { return m_ownerKind; }
    int GetBandIndex(int i) const { return m_bands[i]->GetBandIndex(); }

    /// Loads band b from an image record (callers pass record b + 1); clears the flags that
    /// its setters raised.
    void LoadBand(const SEqBandRecord &record, int band);
    /// Loads both crossover sections of an output channel.
    void LoadCrossovers(const SXoverRecord &record);
    /// Effect sections: frequency of band record 0 (high-pass, 20..1000 Hz) or 4 (low-pass,
    /// 5000..20000 Hz).
    void LoadEffectHpFreq(const SEqBandRecord &record);
    void LoadEffectLpFreq(const SEqBandRecord &record);
    /// Sets frequency, raw Q and the peaking type of a band.
    void LoadBandBasic(const SEqBandRecord &record, int band);

    void ExportBand(SEqBandRecord &record, int band) const;
    void ExportCrossoverFreqs(SXoverRecord &record) const;

    void SetPlotRect(const QRect &plot);
    void CalcSumCurve();
    void CalcBandCurve(int band);
    const CurvePoints &GetCurve() const { return m_curve; }

    /// Copies the values of the filters that both lists hold.
    void CopyFrom(const CEQ &other);
    /// Kind 1 or 2: copies every filter but the two crossover sections; other kinds nothing.
    void CopyPeqBandsFrom(const CEQ &other, int kind);

    /// Each filter's archive form in list order; nothing drives it.
    void Serialize(CArchive &ar);

    CFilter *GetCrossoverHp() const;
    CFilter *GetCrossoverLp() const;
    void SetBandChangedFlags(int value, int band);
    void SetFreqLockedAll(int value);

private:
    CFilter &AppendFilter(int ownerKind, int channel);
    void LoadCrossover(CFilter &section, int sw, int family, int slope, int freq, int gain);
    void LoadEffectFreq(CFilter &section, int freq);
    void CurveFromSum(const std::vector<const CFilter *> &filters);

    std::vector<std::unique_ptr<CFilter>> m_bands;
    CurvePoints m_curve{};
    int m_plotHeight = 0;
    int m_plotWidth = 0;
    int m_ownerKind = 0;
};

/// Sets the x of every point for a plot of the given width and the y to half its height.
void LayoutChannelCurve(CurvePoints &curve, int width, int height);

/// EQ enable of a channel from the enables of band records first..last: reading stops at the
/// first 1, so the result is 1 when any of them holds 1, else the enable of the last one.
int DeriveEqEnable(const SEqBandRecord *bands, int first, int last);
