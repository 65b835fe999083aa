#pragma once

#include "globaldefinelib/freqgrid.h"
#include "platform/colorref.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

class CArchive;
struct SEqBandRecord;
struct SXoverRecord;

/// Band type of a CFilter. The pages offer 0..2; 3..5 arrive only as device codes.
enum FilterType {
    FILTER_PEQ = 0,
    FILTER_LOW_SHELF = 1,
    FILTER_HIGH_SHELF = 2,
    FILTER_NOTCH = 3,
    FILTER_HIGH_PASS = 4,
    FILTER_LOW_PASS = 5,
    FILTER_XOVER_HP = 6,
    FILTER_XOVER_LP = 7,
};

/// Which image table a band mirrors into; also the EQ graph's mode.
enum EqOwnerKind {
    EQ_OWNER_INPUT = 0,
    EQ_OWNER_OUTPUT = 2,
    EQ_OWNER_ECHO = 6,
    EQ_OWNER_REVERB = 7,
};

/// Crossover family. Slope index s is 6 x (s + 1) dB/octave, 12 x (s + 1) for Linkwitz-Riley.
enum XoverFamily {
    XOVER_BESSEL = 0,
    XOVER_BUTTERWORTH = 1,
    XOVER_LINKWITZ_RILEY = 2,
};

/// Offset of the plot area inside the EQ graph: every layout adds it to plot coordinates.
constexpr int PLOT_MARGIN_X = 35;
constexpr int PLOT_MARGIN_Y = 10;

/// Closed polygon of one filter's response: the 0 dB point at the left edge, one point per
/// grid frequency, the 0 dB point at the right edge.
constexpr int FILTER_CURVE_POINTS = g_freqGridCount + 2;

// One EQ band or crossover section of a channel or effect. It keeps each value as the integer
// that the pages edit and the processor receives, and as a double for the maths and the plot;
// every value setter raises its own change flag and mirrors the device value into
// g_sceneImage. Geometry is in control pixels: the plot area starts 35 px right of and 10 px
// below the EQ graph's corner. Rectangles are half-open like Win32 RECTs: QRect's right() and
// bottom() are the last pixel inside, so contains() is the hit test.
class CFilter
{
public:
    CFilter() = default;
    CFilter(const CFilter &) = delete;
    CFilter &operator=(const CFilter &) = delete;

    // Value setters: store, raise the flag, mirror into the band's image record.
    void SetType(int type);
    void SetFreq(int hz);
    void SetGain(int index);
    void SetQ(int index);
    void SetEnable(int on);
    void SetXoverEnable(int on);
    void SetXoverFreq(int hz);
    void SetXoverSlope(int slope);
    void SetXoverFamily(int family);
    void SetXoverGain(int index);

    // Setters of the doubles and indexes: no flag, no image write.
    void SetFreqValue(int hz);
    void SetGainValue(int index);
    void SetQValue(int index);
    void SetGridIndexFreq(int index);
    void SetXoverFreqValue(int hz);
    void SetXoverGridIndexFreq(int index);
    void SetGridIndex(int index) { m_gridIndex = index; }
    void SetXoverGridIndex(int index) { m_xoverGridIndex = index; }
    void SetFreqLocked(int locked) { m_freqLocked = locked; }
    void SetDraggable(int draggable) { m_draggable = draggable; }
    void SetOwnerKind(int kind) { m_ownerKind = kind; }
    void SetChannel(int channel) { m_channel = channel; }
    void SetBandIndex(int band) { m_band = band; }
    void SetReserved1(int value) { m_reserved1 = value; }
    /// Stores a decoded crossover family and slope as the loader does: no flag, no image write.
    void StoreXoverCode(int family, int slope);

    void SetTypeChanged(int v) { m_typeChanged = v; }
    void SetFreqChanged(int v) { m_freqChanged = v; }
    void SetGainChanged(int v) { m_gainChanged = v; }
    void SetQChanged(int v) { m_qChanged = v; }
    void SetEnableChanged(int v) { m_enableChanged = v; }
    void SetXoverFamilyChanged(int v) { m_xoverFamilyChanged = v; }
    void SetXoverFreqChanged(int v) { m_xoverFreqChanged = v; }
    void SetXoverGainChanged(int v) { m_xoverGainChanged = v; }
    void SetXoverSlopeChanged(int v) { m_xoverSlopeChanged = v; }
    void SetXoverEnableChanged(int v) { m_xoverEnableChanged = v; }
    void SetAllChangedFlags(int v);

    int GetType() const { return m_type; }
    int GetFreq() const { return m_freq; }
    int GetGainIndex() const { return m_gainIndex; }
    int GetQIndex() const { return m_qIndex; }
    int GetEnable() const { return m_enable; }
    int GetDraggable() const { return m_draggable; }
    int GetFreqLocked() const { return m_freqLocked; }
    int GetBandIndex() const { return m_band; }
    int GetChannel() const { return m_channel; }
    int GetOwnerKind() const { return m_ownerKind; }
    int GetGridIndex() const { return m_gridIndex; }
    int GetReserved1() const { return m_reserved1; }
    int GetXoverFreq() const { return m_xoverFreq; }
    int GetXoverEnable() const { return m_xoverEnable; }
    int GetXoverFamily() const { return m_xoverFamily; }
    int GetXoverSlope() const { return m_xoverSlope; }
    int GetXoverGridIndex() const { return m_xoverGridIndex; }
    int GetXoverGain() const { return m_xoverGainIndex; }
    double GetFreqValue() const { return m_freqValue; }
    double GetGainDb() const { return m_gainDb; }
    double GetQValue() const { return m_qValue; }
    double GetXoverFreqValue() const { return m_xoverFreqValue; }

    int GetTypeChanged() const { return m_typeChanged; }
    int GetFreqChanged() const { return m_freqChanged; }
    int GetGainChanged() const { return m_gainChanged; }
    int GetQChanged() const { return m_qChanged; }
    int GetEnableChanged() const { return m_enableChanged; }
    int GetXoverFamilyChanged() const { return m_xoverFamilyChanged; }
    int GetXoverFreqChanged() const { return m_xoverFreqChanged; }
    int GetXoverGainChanged() const { return m_xoverGainChanged; }
    int GetXoverSlopeChanged() const { return m_xoverSlopeChanged; }
    int GetXoverEnableChanged() const { return m_xoverEnableChanged; }

    // Crossover codes of the processor: HP 1 + 16 x family + 2 x slope, LP 16 x family +
    // 2 x slope; a family/slope pair outside the table encodes as 0, a code outside the
    // table decodes as Bessel, slope 0.
    static int EncodeHpCode(int family, int slope);
    static int EncodeLpCode(int family, int slope);
    static int HpCodeToFamily(int code);
    static int HpCodeToSlope(int code);
    static int LpCodeToFamily(int code);
    static int LpCodeToSlope(int code);

    /// Gain index of m_gainDb, nearest 0.1 dB step.
    int GainDbToIndex() const;
    /// Q index (Q x 10, truncated) of m_qValue.
    int QToIndex() const;

    // Recompute operations, run by the callers after the setters.
    void OnFreqChanged();
    void OnGainChanged();
    void OnQChanged();
    void OnTypeChanged();
    void OnHpFreqChanged() { UpdateCrossover(); }
    void OnHpSlopeChanged() { UpdateCrossover(); }
    void OnHpEnableChanged() { UpdateCrossover(); }
    void OnHpFamilyChanged() { UpdateCrossover(); }
    void OnLpFreqChanged() { UpdateCrossover(); }
    void OnLpSlopeChanged() { UpdateCrossover(); }
    void OnLpEnableChanged() { UpdateCrossover(); }
    void OnLpFamilyChanged() { UpdateCrossover(); }
    void UpdateResponse() { CalcResponse(); }
    void UpdateBandHandle();

    /// Fills m_response (dB per grid point) and the y of curve points 1..241.
    void CalcResponse();

    /// The band's own archive form (little-endian ints and doubles); nothing drives it.
    void Serialize(CArchive &ar);

    /// Copies the values (not owner, channel, band index, lock, flags or geometry) and
    /// recomputes the layout and response. Writes no flag and nothing into the image.
    void CopyFrom(const CFilter &source);

    // Geometry.
    void SetPlotRect(const QRect &plot);
    void LayoutHandle();
    void LayoutQHandles();
    void LayoutHighPassHandle();
    void LayoutLowPassHandle();
    void LayoutCrossoverHandle();
    QString BuildLabel();
    void SetDragOffset(QPoint grab);
    int LookupGridIndex() const;

    // Drags: each returns 1 when it applied the point (the graph then redraws), else 0.
    int DragHandle(QPoint point);
    int DragHighPassHandle(QPoint point);
    int DragLowPassHandle(QPoint point);
    /// otherXoverFreq: the other section's crossover frequency, which the drag ignores.
    int DragCrossoverHandle(QPoint point, int otherXoverFreq);
    void SetQDragOffset(int x);
    int DragQHandle(int x);

    const std::array<QPoint, FILTER_CURVE_POINTS> &GetCurve() const { return m_curve; }
    const std::array<double, g_freqGridCount> &GetResponse() const { return m_response; }
    QRect GetHandleRect() const { return m_handleRect; }
    QRect GetLabelRect() const { return m_labelRect; }
    /// The graph's blink moves the label box of the selected band.
    void SetLabelRect(const QRect &rect) { m_labelRect = rect; }
    QString GetLabel() const { return m_label; }
    QRect GetQHandleLeft() const { return m_qHandleLeft; }
    QRect GetQHandleRight() const { return m_qHandleRight; }
    QPoint GetDragOffset() const { return m_dragOffset; }
    int GetPlotWidth() const { return m_plotWidth; }
    int GetPlotHeight() const { return m_plotHeight; }

    // Pointer state, set and cleared by the EQ graph.
    int GetHover() const { return m_hover; }
    void SetHover(int v) { m_hover = v; }
    int GetDragging() const { return m_dragging; }
    void SetDragging(int v) { m_dragging = v; }
    int GetQLeftHover() const { return m_qLeftHover; }
    void SetQLeftHover(int v) { m_qLeftHover = v; }
    int GetQRightHover() const { return m_qRightHover; }
    void SetQRightHover(int v) { m_qRightHover = v; }
    int GetQLeftDragging() const { return m_qLeftDragging; }
    void SetQLeftDragging(int v) { m_qLeftDragging = v; }
    int GetQRightDragging() const { return m_qRightDragging; }
    void SetQRightDragging(int v) { m_qRightDragging = v; }

private:
    SEqBandRecord *ImageBandRecord() const;
    SXoverRecord *ImageXoverRecord() const;
    void WriteBandFreq();
    void WriteXoverCode();
    void UpdateCrossover();
    /// Band handle steps shared by the band, high-pass and low-pass layouts, from a level in dB.
    void PlaceHandle(double db);
    /// Label box of the high-pass and low-pass bands, width w of the fallback at the edges.
    void PlaceSideLabel(int fallbackWidth);
    void FlattenResponse();
    int DragPassHandle(QPoint point, void (CFilter::*layout)());

    int m_ownerKind = 0;
    int m_channel = 0;
    int m_band = 0;
    int m_freqLocked = 0;
    int m_gridIndex = 1;
    int m_type = FILTER_PEQ;
    int m_freq = 20;
    int m_gainIndex = 240;
    int m_qIndex = 10;
    int m_reserved1 = 0;
    int m_enable = 1;
    int m_draggable = 1;
    double m_freqValue = 19.7;
    double m_qValue = 1.0;
    double m_gainDb = 0.0;
    int m_reserved2 = 0;
    int m_xoverGridIndex = 1;
    int m_xoverFreq = 0;
    int m_xoverFamily = XOVER_BESSEL;
    int m_xoverSlope = 0;
    int m_xoverGainIndex = 0;
    int m_xoverEnable = 1;
    double m_xoverFreqValue = 19.7;
    int m_reserved3 = 0;
    int m_reserved4 = 0;
    std::array<QPoint, FILTER_CURVE_POINTS> m_curve{};
    QRect m_labelRect;
    QString m_label;
    int m_typeChanged = 0;
    int m_freqChanged = 0;
    int m_gainChanged = 0;
    int m_qChanged = 0;
    int m_enableChanged = 0;
    int m_xoverFamilyChanged = 0;
    int m_xoverFreqChanged = 0;
    int m_xoverGainChanged = 0;
    int m_xoverSlopeChanged = 0;
    int m_xoverEnableChanged = 0;
    std::array<double, g_freqGridCount> m_response{};
    QPoint m_dragOffset;
    int m_qDragOffsetLeft = 0;
    int m_qDragOffsetRight = 0;
    QRect m_handleRect;
    QRect m_qHandleLeft;
    QRect m_qHandleRight;
    int m_hover = 0;
    int m_qLeftHover = 0;
    int m_qRightHover = 0;
    int m_dragging = 0;
    int m_qLeftDragging = 0;
    int m_qRightDragging = 0;
    int m_plotWidth = 0;
    int m_plotHeight = 0;
};
