/*
 * Holds one EQ band or crossover section. It keeps the device-side integers (frequency in Hz, gain
 * and Q indexes, and the family and slope of a section), the doubles the graph draws from, change
 * flags, and the geometry of its handle, label and curve. Setters store the integer, raise its
 * flag and, where the owner has a record in g_sceneImage, mirror the value there in device form.
 * The On...Changed calls and the drags lay out the handles and then recompute the response.
 * CalcResponse turns the response into curve y pixels, using the plot size and curve x values that
 * SetPlotRect sets. Serialize and CopyFrom restore every value and then rebuild the derived state.
 */
#include "model/filter.h"

#include "globaldefinelib/conversions.h"
#include "globaldefinelib/response.h"
#include "model/sceneimage.h"
#include "platform/archive.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Handles are 16 px squares; HALF_HANDLE lets a handle reach at most half its size outside the
// plot.
constexpr int HANDLE_SIZE = 16;
constexpr int HALF_HANDLE = 8;
constexpr int LAST_GRID_INDEX = g_freqGridCount - 1;
constexpr int EFFECT_HP_MAX_HZ = 1000;
constexpr int EFFECT_LP_MIN_HZ = 5000;

/// Win32-style rectangle (right and bottom outside) as a QRect.
QRect RectFromLtrb(int left, int top, int right, int bottom)
{
    // QRect's right and bottom are inclusive, so one is taken off each.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int ExclusiveRight(const QRect &r)
{
    return r.x() + r.width();
}

int ExclusiveBottom(const QRect &r)
{
    return r.y() + r.height();
}

int RoundHalfAway(double v)
{
    // std::round sends halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return SaturatingTrunc(std::round(v));
}

/// Device type code of a band type: the shelves have their own codes, other types pass as
/// they are.
int DeviceTypeCode(int type)
{
    switch (type) {
    case FILTER_LOW_SHELF:
        return EQ_CODE_LOW_SHELF;
    case FILTER_HIGH_SHELF:
        return EQ_CODE_HIGH_SHELF;
    default:
        return type;
    }
}

bool IsBandType(int type)
{
    return type >= FILTER_PEQ && type <= FILTER_HIGH_SHELF;
}

bool IsCrossoverType(int type)
{
    return type == FILTER_XOVER_HP || type == FILTER_XOVER_LP;
}

/// Family and slope that the processor's crossover codes can carry.
bool IsXoverPair(int family, int slope)
{
    // Linkwitz-Riley allows slopes 0..3 and the other families 0..7; any other pair encodes as
    // code 0.
    const int maxSlope = family == XOVER_LINKWITZ_RILEY ? 3 : 7;
    return family >= XOVER_BESSEL && family <= XOVER_LINKWITZ_RILEY && slope >= 0
           && slope <= maxSlope;
}

bool IsEffectOwner(int kind)
{
    return kind == EQ_OWNER_ECHO || kind == EQ_OWNER_REVERB;
}

/// Label prefix of a band: the speaker bands of the music and microphone EQs have names.
QString LabelPrefix(int ownerKind, int channel, int band)
{
    static const char *const SPEAKER_NAMES[] = {"Tweeter:", "Midrange:", "Woofer:"};
    // Bands are numbered from 1. On channel 0, numbers 8..10 are named, and on channels 2 and 3,
    // numbers 13..15; for example, channel 0, band index 8 is number 9, "Midrange:".
    const int number = band + 1;
    const QString numbered = QStringLiteral("EQ") + QString::number(number) + QLatin1Char(':');
    if (ownerKind != EQ_OWNER_INPUT)
        return numbered;
    int firstSpeaker = 0;
    if (channel == 0)
        firstSpeaker = 8;
    else if (channel == 2 || channel == 3)
        firstSpeaker = 13;
    else
        return QString(); // channels that the graph never shows
    if (number >= firstSpeaker && number < firstSpeaker + 3)
        return QString::fromLatin1(SPEAKER_NAMES[number - firstSpeaker]);
    return numbered;
}

} // namespace

// ---- Image records ----

SEqBandRecord *CFilter::ImageBandRecord() const
{
    // Band b lives in record b + 1; a record past the owner's table would land in the next
    // record of the image, so such a band mirrors nothing.
    const int record = m_band + 1;
    // Only input and output owners check the channel; an effect band's channel is never looked at.
    switch (m_ownerKind) {
    case EQ_OWNER_INPUT:
        if (m_channel >= 0 && m_channel < SCENE_IN_RECORDS && record < SCENE_BAND_RECORDS)
            return &g_sceneImage.in[m_channel].bands[record];
        break;
    case EQ_OWNER_OUTPUT:
        if (m_channel >= 0 && m_channel < SCENE_OUT_RECORDS && record < SCENE_BAND_RECORDS)
            return &g_sceneImage.out[m_channel].bands[record];
        break;
    case EQ_OWNER_ECHO:
        if (record < EFFECT_BAND_RECORDS)
            return &g_sceneImage.echo.bands[record];
        break;
    case EQ_OWNER_REVERB:
        if (record < EFFECT_BAND_RECORDS)
            return &g_sceneImage.reverb.bands[record];
        break;
    default:
        break;
    }
    return nullptr;
}

SXoverRecord *CFilter::ImageXoverRecord() const
{
    // Only output channels have a crossover record, so the section setters of inputs and effects
    // mirror nothing.
    if (m_ownerKind != EQ_OWNER_OUTPUT || m_channel < 0 || m_channel >= SCENE_OUT_RECORDS)
        return nullptr;
    return &g_sceneImage.out[m_channel].xover;
}

void CFilter::WriteBandFreq()
{
    if (SEqBandRecord *rec = ImageBandRecord())
        WriteSceneField(rec->freq, m_freq);
}

void CFilter::WriteXoverCode()
{
    if (SXoverRecord *rec = ImageXoverRecord()) {
        // High-pass codes are 1 + 16·family + 2·slope and low-pass codes 16·family + 2·slope;
        // family 1 with slope 2 gives 21 and 20.
        if (m_type == FILTER_XOVER_HP)
            WriteSceneField(rec->hp_code, EncodeHpCode(m_xoverFamily, m_xoverSlope));
        else
            WriteSceneField(rec->lp_code, EncodeLpCode(m_xoverFamily, m_xoverSlope));
    }
}

// ---- Value setters ----

void CFilter::SetType(int type)
{
    if (type >= FILTER_PEQ && type <= 8)
        m_type = type;
    m_typeChanged = 1;
    // Sections keep their values in the crossover record, so their type is never written into a
    // band record.
    if (IsCrossoverType(type))
        return;
    if (SEqBandRecord *rec = ImageBandRecord())
        WriteSceneField(rec->type, DeviceTypeCode(type));
}

void CFilter::SetFreq(int hz)
{
    // m_freq keeps the whole Hz as given, while the graph's double is clamped to 20..20000 Hz.
    m_freq = hz;
    SetFreqValue(hz);
    m_freqChanged = 1;
    WriteBandFreq();
}

void CFilter::SetGain(int index)
{
    // The gain index is in tenths of a dB from -24 dB: index 240 is 0 dB and 360 is +12 dB.
    m_gainIndex = index;
    SetGainValue(index);
    m_gainChanged = 1;
    if (SEqBandRecord *rec = ImageBandRecord())
        WriteSceneField(rec->gain, EqGainToDevice(index));
}

void CFilter::SetQ(int index)
{
    // The Q index is in tenths: index 10 is Q 1.0.
    m_qIndex = index;
    SetQValue(index);
    m_qChanged = 1;
    if (SEqBandRecord *rec = ImageBandRecord())
        WriteSceneField(rec->q, EqQToDevice(index));
}

void CFilter::SetEnable(int on)
{
    m_enable = on;
    LayoutHandle();
    m_enableChanged = 1;
    // The effect tables carry no band enable of their own.
    if (m_ownerKind == EQ_OWNER_INPUT || m_ownerKind == EQ_OWNER_OUTPUT) {
        if (SEqBandRecord *rec = ImageBandRecord())
            WriteSceneField(rec->enable, on);
    }
}

void CFilter::SetXoverEnable(int on)
{
    m_xoverEnable = on;
    m_xoverEnableChanged = 1;
    if (SXoverRecord *rec = ImageXoverRecord())
        WriteSceneField(m_type == FILTER_XOVER_HP ? rec->hp_switch : rec->lp_switch, on);
}

void CFilter::SetXoverFreq(int hz)
{
    // Only the integer is set; the graph's double and the grid index are left for the caller to
    // update.
    m_xoverFreq = hz;
    m_xoverFreqChanged = 1;
    if (SXoverRecord *rec = ImageXoverRecord())
        WriteSceneField(m_type == FILTER_XOVER_HP ? rec->hp_freq : rec->lp_freq, hz);
}

void CFilter::SetXoverSlope(int slope)
{
    m_xoverSlope = slope;
    m_xoverSlopeChanged = 1;
    WriteXoverCode();
}

void CFilter::SetXoverFamily(int family)
{
    m_xoverFamily = family;
    m_xoverFamilyChanged = 1;
    WriteXoverCode();
}

void CFilter::SetXoverGain(int index)
{
    // Unlike the other section setters, this one mirrors nothing into the image.
    m_xoverGainIndex = index;
    m_xoverGainChanged = 1;
}

void CFilter::StoreXoverCode(int family, int slope)
{
    m_xoverFamily = family;
    m_xoverSlope = slope;
}

// ---- Doubles and indexes ----

void CFilter::SetFreqValue(int hz)
{
    // The graph's frequency is kept within 20..20000 Hz.
    m_freqValue = std::clamp(hz, 20, 20000);
}

void CFilter::SetGainValue(int index)
{
    m_gainDb = 0.1 * index - 24.0;
}

void CFilter::SetQValue(int index)
{
    // The index is clamped to 4..1280, giving Q 0.4..128; index 2, for example, gives 0.4.
    m_qValue = std::clamp(std::clamp(index, 4, 1280) * 0.1, 0.4, 128.0);
}

void CFilter::SetGridIndexFreq(int index)
{
    // Out-of-range indexes are clamped onto the grid, and the value is the grid's exact frequency,
    // not rounded to Hz.
    m_freqValue = g_freqGrid[std::clamp(index, 0, LAST_GRID_INDEX)];
}

void CFilter::SetXoverFreqValue(int hz)
{
    // Only an upper limit; low frequencies pass unchanged.
    m_xoverFreqValue = std::min(hz, 20000);
}

void CFilter::SetXoverGridIndexFreq(int index)
{
    m_xoverFreqValue = g_freqGrid[std::clamp(index, 0, LAST_GRID_INDEX)];
}

void CFilter::SetAllChangedFlags(int v)
{
    // Covers every change flag of both the band values and the section values.
    for (int *flag : {&m_typeChanged, &m_freqChanged, &m_gainChanged, &m_qChanged, &m_enableChanged,
                      &m_xoverFamilyChanged, &m_xoverFreqChanged, &m_xoverGainChanged,
                      &m_xoverSlopeChanged, &m_xoverEnableChanged})
        *flag = v;
}

// ---- Codes and conversions ----

int CFilter::EncodeHpCode(int family, int slope)
{
    return IsXoverPair(family, slope) ? 1 + 16 * family + 2 * slope : 0;
}

int CFilter::EncodeLpCode(int family, int slope)
{
    return IsXoverPair(family, slope) ? 16 * family + 2 * slope : 0;
}

int CFilter::HpCodeToFamily(int code)
{
    // Only odd codes have a family: 17..31 give 1, 33..39 give 2, and anything else gives 0.
    if (code % 2 == 0)
        return 0;
    if (code >= 17 && code <= 31)
        return 1;
    if (code >= 33 && code <= 39)
        return 2;
    return 0;
}

int CFilter::HpCodeToSlope(int code)
{
    if (code % 2 == 0 || code < 1 || code > 39)
        return 0;
    // Code 19 gives (18 % 16) / 2 = slope 1, and code 35 gives (34 % 16) / 2 = slope 1.
    return ((code - 1) % 16) / 2;
}

int CFilter::LpCodeToFamily(int code)
{
    // Only even codes have a family: 16..30 give 1, 32..38 give 2; code 20 gives family 1 and
    // slope (20 % 16) / 2 = 2.
    if (code % 2 != 0)
        return 0;
    if (code >= 16 && code <= 30)
        return 1;
    if (code >= 32 && code <= 38)
        return 2;
    return 0;
}

int CFilter::LpCodeToSlope(int code)
{
    if (code % 2 != 0 || code < 0 || code > 38)
        return 0;
    return (code % 16) / 2;
}

int CFilter::GainDbToIndex() const
{
    // The quotient is narrowed to float before the bias, as the processor's tool always did.
    const float steps = static_cast<float>((m_gainDb + 24.0) / 0.1);
    // The +0.05 stops a quotient such as 179.99999 from truncating to 179; for example -6.0 dB
    // gives index 180.
    return SaturatingTrunc(static_cast<double>(steps) + 0.05);
}

int CFilter::QToIndex() const
{
    // Truncates, so Q 1.05 gives index 10.
    return SaturatingTrunc(m_qValue / 0.1);
}

// ---- Recompute operations ----

void CFilter::OnFreqChanged()
{
    // Sections go to their own update, and any type outside these two branches is not recomputed.
    if (m_type >= FILTER_PEQ && m_type <= FILTER_NOTCH) {
        LayoutHandle();
        LayoutQHandles();
        CalcResponse();
    } else if (IsCrossoverType(m_type)) {
        UpdateCrossover();
    }
}

void CFilter::OnGainChanged()
{
    if (m_type >= FILTER_PEQ && m_type <= FILTER_NOTCH) {
        LayoutHandle();
        LayoutQHandles();
        CalcResponse();
    }
}

void CFilter::OnQChanged()
{
    // Only band types have a Q; no other type is recomputed here.
    if (IsBandType(m_type)) {
        LayoutQHandles();
        CalcResponse();
    }
}

void CFilter::OnTypeChanged()
{
    // The pass types get their own handle layout, and every type then recomputes its response.
    if (m_type >= FILTER_PEQ && m_type <= FILTER_NOTCH) {
        LayoutHandle();
        LayoutQHandles();
    } else if (m_type == FILTER_HIGH_PASS) {
        LayoutHighPassHandle();
    } else if (m_type == FILTER_LOW_PASS) {
        LayoutLowPassHandle();
    }
    CalcResponse();
}

void CFilter::UpdateCrossover()
{
    LayoutCrossoverHandle();
    CalcResponse();
}

void CFilter::UpdateBandHandle()
{
    LayoutHandle();
    CalcResponse();
}

void CFilter::FlattenResponse()
{
    m_response.fill(0.0);
}

void CFilter::CalcResponse()
{
    if (IsBandType(m_type)) {
        // The enable plays no part: a disabled band keeps its curve.
        CalcEqResponse(m_type, m_freqValue, m_gainDb, m_qValue, m_response.data());
    } else if (m_type == FILTER_XOVER_HP) {
        // A high-pass at 20 Hz, at grid index 0 or switched off adds a flat 0 dB response, and a
        // low-pass does the same at 20000 Hz, at the last grid index or when off.
        if (m_xoverFreq == 20 || m_xoverGridIndex == 0 || m_xoverEnable == 0)
            FlattenResponse();
        else
            CalcXoverHpResponse(m_xoverFreqValue, m_xoverFamily, m_xoverSlope, m_response.data());
    } else if (m_type == FILTER_XOVER_LP) {
        if (m_xoverFreq == 20000 || m_xoverGridIndex == LAST_GRID_INDEX || m_xoverEnable == 0)
            FlattenResponse();
        else
            CalcXoverLpResponse(m_xoverFreqValue, m_xoverFamily, m_xoverSlope, m_response.data());
    }
    // m_curve has one end point on each side, placed by SetPlotRect, so response i goes to point i
    // + 1.
    for (int i = 0; i < g_freqGridCount; ++i)
        m_curve[i + 1].setY(SaturatingTrunc(DbToPlotY(m_response[i], m_plotHeight) + 10.0f));
}

namespace {

void Transfer(CArchive &ar, int &value)
{
    // Integers are always stored as 32-bit values.
    if (ar.IsStoring())
        ar << static_cast<std::int32_t>(value);
    else
        ar >> value;
}

void Transfer(CArchive &ar, double &value)
{
    // Eight little-endian bytes of the IEEE double: the low word first.
    if (ar.IsStoring()) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        ar << static_cast<std::uint32_t>(bits) << static_cast<std::uint32_t>(bits >> 32);
    } else {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        ar >> low >> high;
        value = std::bit_cast<double>(std::uint64_t{high} << 32 | low);
    }
}

} // namespace

void CFilter::Serialize(CArchive &ar)
{
    // Reading and writing walk the same field order, which is the archive's layout; changing it
    // would read stored data into the wrong fields.
    for (int *v : {&m_type, &m_freq, &m_gainIndex, &m_qIndex, &m_enable})
        Transfer(ar, *v);
    for (double *v : {&m_freqValue, &m_qValue, &m_gainDb})
        Transfer(ar, *v);
    for (int *v : {&m_reserved2, &m_xoverFreq, &m_xoverFamily, &m_xoverSlope, &m_xoverEnable})
        Transfer(ar, *v);
    Transfer(ar, m_xoverFreqValue);
    Transfer(ar, m_reserved3);
    Transfer(ar, m_reserved4);
    // Derived state is rebuilt from the values just read: the section grid index, cleared flags,
    // the handles, then the response. Every type other than PEQ gets the section layout, and the
    // band grid index is not rebuilt here.
    m_xoverGridIndex = FindGridIndex(m_xoverFreqValue);
    SetAllChangedFlags(0);
    if (m_type == FILTER_PEQ) {
        LayoutHandle();
        LayoutQHandles();
    } else {
        LayoutCrossoverHandle();
    }
    CalcResponse();
}

void CFilter::CopyFrom(const CFilter &source)
{
    // Copies values and both grid indexes but not the flags, owner, channel, band index, label or
    // plot size, so the copy keeps its own place and geometry.
    m_type = source.m_type;
    m_freq = source.m_freq;
    m_gainIndex = source.m_gainIndex;
    m_qIndex = source.m_qIndex;
    m_reserved1 = source.m_reserved1;
    m_enable = source.m_enable;
    m_freqValue = source.m_freqValue;
    m_qValue = source.m_qValue;
    m_gainDb = source.m_gainDb;
    m_reserved2 = source.m_reserved2;
    m_xoverFreq = source.m_xoverFreq;
    m_xoverFamily = source.m_xoverFamily;
    m_xoverSlope = source.m_xoverSlope;
    m_xoverEnable = source.m_xoverEnable;
    m_xoverFreqValue = source.m_xoverFreqValue;
    m_reserved3 = source.m_reserved3;
    m_reserved4 = source.m_reserved4;
    m_gridIndex = source.m_gridIndex;
    m_xoverGridIndex = source.m_xoverGridIndex;
    if (IsBandType(m_type))
        LayoutHandle();
    else
        LayoutCrossoverHandle();
    CalcResponse();
}

// ---- Geometry ----

void CFilter::SetPlotRect(const QRect &plot)
{
    // Band types lay out every kind of handle, since the type can later change to any of them.
    m_plotWidth = plot.width();
    m_plotHeight = plot.height();
    if (IsCrossoverType(m_type)) {
        LayoutCrossoverHandle();
    } else {
        LayoutHandle();
        LayoutQHandles();
        LayoutHighPassHandle();
        LayoutLowPassHandle();
    }
    // The two end points at the 0 dB row close the curve at the plot's left and right edges.
    const int zeroY = SaturatingTrunc(DbToPlotY(0.0, m_plotHeight) + 10.0f);
    m_curve[0] = QPoint(PLOT_MARGIN_X, zeroY);
    m_curve[FILTER_CURVE_POINTS - 1] = QPoint(m_plotWidth + PLOT_MARGIN_X, zeroY);
    // x is set only here; CalcResponse changes only y.
    for (int i = 0; i < g_freqGridCount; ++i)
        m_curve[i + 1].setX(
            SaturatingTrunc(FreqToPlotX(g_freqGrid[i], m_plotWidth) + PLOT_MARGIN_X));
    CalcResponse();
}

void CFilter::PlaceHandle(double db)
{
    // Example with width 500: a handle whose left is 498 has right 514, which is past 508, so
    // right becomes 508 and left 492.
    int left = SaturatingTrunc(FreqToPlotX(m_freqValue, m_plotWidth) - 8.0f);
    int top = SaturatingTrunc(DbToPlotY(db, m_plotHeight) - 8.0f);
    left = std::max(left, -HALF_HANDLE);
    top = std::max(top, 0);
    int right = left + HANDLE_SIZE;
    int bottom = top + HANDLE_SIZE;
    if (right > m_plotWidth + HALF_HANDLE) {
        right = m_plotWidth + HALF_HANDLE;
        left = right - HANDLE_SIZE;
    }
    if (bottom > m_plotHeight + HALF_HANDLE) {
        bottom = m_plotHeight + HALF_HANDLE;
        top = bottom - HANDLE_SIZE;
    }
    m_handleRect = RectFromLtrb(left + PLOT_MARGIN_X, top + PLOT_MARGIN_Y, right + PLOT_MARGIN_X,
                                bottom + PLOT_MARGIN_Y);
}

namespace {

/// Vertical span of a band label: below the handle for a boost, around its top for a cut.
void LabelRows(const QRect &handle, double gainDb, int &top, int &bottom)
{
    if (gainDb >= 0) {
        top = handle.y() + 35;
        bottom = ExclusiveBottom(handle) + 85;
    } else {
        top = handle.y() - 50;
        bottom = handle.y() + 50;
    }
}

} // namespace

void CFilter::LayoutHandle()
{
    PlaceHandle(m_gainDb);
    if (!IsBandType(m_type))
        return;
    const QRect &h = m_handleRect;
    const int edge = m_plotWidth + PLOT_MARGIN_X;
    int left = 0;
    int right = 0;
    // A PEQ label runs from the handle 250 px to its right, or sits against the right edge when
    // that would pass it. Other bands centre a 216 px span on the handle and fall back to 250 px
    // against the right edge or from the left margin.
    if (m_type == FILTER_PEQ) {
        if (ExclusiveRight(h) + 250 > edge) {
            left = edge - 250;
            right = edge;
        } else {
            left = h.x();
            right = ExclusiveRight(h) + 250;
        }
    } else {
        left = h.x() - 100;
        right = ExclusiveRight(h) + 100;
        if (right > edge) {
            left = edge - 250;
            right = edge;
        } else if (left < PLOT_MARGIN_X) {
            left = PLOT_MARGIN_X;
            right = PLOT_MARGIN_X + 250;
        }
    }
    int top = 0;
    int bottom = 0;
    LabelRows(h, m_gainDb, top, bottom);
    m_labelRect = RectFromLtrb(left, top, right, bottom);
}

// Lays out labels the way other bands do, but with a fallback width chosen by the caller; the pass
// types pass 130.
void CFilter::PlaceSideLabel(int fallbackWidth)
{
    const QRect &h = m_handleRect;
    const int edge = m_plotWidth + PLOT_MARGIN_X;
    int left = h.x() - 100;
    int right = ExclusiveRight(h) + 100;
    if (right > edge) {
        left = edge - fallbackWidth;
        right = edge;
    } else if (left < PLOT_MARGIN_X) {
        left = PLOT_MARGIN_X;
        right = PLOT_MARGIN_X + fallbackWidth;
    }
    int top = 0;
    int bottom = 0;
    LabelRows(h, m_gainDb, top, bottom);
    m_labelRect = RectFromLtrb(left, top, right, bottom);
}

void CFilter::LayoutHighPassHandle()
{
    // A disabled pass filter's handle sits at 0 dB.
    PlaceHandle(m_enable ? m_gainDb : 0.0);
    if (m_type == FILTER_HIGH_PASS)
        PlaceSideLabel(130);
}

void CFilter::LayoutLowPassHandle()
{
    PlaceHandle(m_enable ? m_gainDb : 0.0);
    if (m_type == FILTER_LOW_PASS)
        PlaceSideLabel(130);
}

void CFilter::LayoutCrossoverHandle()
{
    // Section handles sit on the -5 dB row. One at or past the left limit moves to -5, and one
    // past the right edge is pulled back inside.
    int left = SaturatingTrunc(FreqToPlotX(m_xoverFreqValue, m_plotWidth) - 8.0f);
    const int top = SaturatingTrunc(DbToPlotY(-5.0, m_plotHeight));
    if (left <= -HALF_HANDLE)
        left = -5;
    int right = left + HANDLE_SIZE;
    if (right > m_plotWidth + HALF_HANDLE) {
        right = m_plotWidth + HALF_HANDLE;
        left = right - HANDLE_SIZE;
    }
    m_handleRect = RectFromLtrb(left + PLOT_MARGIN_X, top + PLOT_MARGIN_Y, right + PLOT_MARGIN_X,
                                top + HANDLE_SIZE + PLOT_MARGIN_Y);
    if (!IsCrossoverType(m_type))
        return;
    const QRect &h = m_handleRect;
    const int edge = m_plotWidth + PLOT_MARGIN_X;
    const int labelTop = h.y() + 30;
    const int labelBottom = ExclusiveBottom(h) + 40;
    // The label is 100 px past the handle, or ends at the plot edge when it would pass it.
    if (ExclusiveRight(h) + 100 > edge)
        m_labelRect = RectFromLtrb(edge - 100, labelTop, edge, labelBottom);
    else
        m_labelRect = RectFromLtrb(h.x(), labelTop, ExclusiveRight(h) + 100, labelBottom);
}

void CFilter::LayoutQHandles()
{
    // The Q handles are 8 px squares placed 10 px below the centre for a boost and above it for a
    // cut. They sit at the frequency times and divided by 2^Q, 10 px further out; 1000 Hz with Q
    // 1.0 puts them at 2000 Hz and 500 Hz.
    const QPoint c((m_handleRect.x() + ExclusiveRight(m_handleRect)) / 2,
                   (m_handleRect.y() + ExclusiveBottom(m_handleRect)) / 2);
    const int qy = m_gainDb >= 0 ? c.y() + 10 : c.y() - 10;
    const double spread = std::pow(2.0, m_qValue);
    const int xr =
        SaturatingTrunc(FreqToPlotX(m_freqValue * spread, m_plotWidth) + PLOT_MARGIN_X + 10.0f);
    const int xl =
        SaturatingTrunc(FreqToPlotX(m_freqValue / spread, m_plotWidth) + PLOT_MARGIN_X - 10.0f);
    m_qHandleRight = RectFromLtrb(xr - 4, qy - 4, xr + 4, qy + 4);
    m_qHandleLeft = RectFromLtrb(xl - 4, qy - 4, xl + 4, qy + 4);
}

QString CFilter::BuildLabel()
{
    const QString hz = QString::number(RoundHalfAway(m_freqValue)) + QStringLiteral("Hz");
    const QString q = FormatFixed(m_qValue, 2);
    const QString db = FormatFixed(m_gainDb, 1) + QStringLiteral("dB");
    QStringList pieces;
    switch (m_type) {
    case FILTER_PEQ:
        pieces = {QStringLiteral("PEQ"), hz, q, db};
        break;
    case FILTER_LOW_SHELF:
        pieces = {QStringLiteral("Lo"), hz, db};
        break;
    case FILTER_HIGH_SHELF:
        pieces = {QStringLiteral("Hi"), hz, db};
        break;
    case FILTER_NOTCH:
        pieces = {QStringLiteral("Notch"), hz, q, m_enable ? db : QStringLiteral("0.0dB")};
        break;
    case FILTER_HIGH_PASS:
        pieces = {QStringLiteral("HP"), hz};
        break;
    case FILTER_LOW_PASS:
        pieces = {QStringLiteral("LP"), hz};
        break;
    case FILTER_XOVER_HP:
    case FILTER_XOVER_LP:
        // Sections get no prefix and return at once.
        m_label = (m_type == FILTER_XOVER_HP ? QStringLiteral("HP:") : QStringLiteral("LP:"))
                  + QString::number(RoundHalfAway(m_xoverFreqValue)) + QStringLiteral("Hz");
        return m_label;
    default:
        // An unknown type keeps its previous label.
        return m_label;
    }
    QString label = LabelPrefix(m_ownerKind, m_channel, m_band);
    for (const QString &piece : pieces)
        label += QLatin1Char(' ') + piece;
    m_label = label;
    return m_label;
}

void CFilter::SetDragOffset(QPoint grab)
{
    const QPoint centre((m_handleRect.x() + ExclusiveRight(m_handleRect)) / 2,
                        (m_handleRect.y() + ExclusiveBottom(m_handleRect)) / 2);
    // During drags this offset is taken off the pointer so the handle keeps its place under the
    // grab point.
    m_dragOffset = grab - centre;
}

int CFilter::LookupGridIndex() const
{
    return FindGridIndex(m_freqValue);
}

// ---- Drags ----

int CFilter::DragHandle(QPoint point)
{
    // Sections are dragged by DragCrossoverHandle instead.
    if (IsCrossoverType(m_type))
        return 0;
    const QPoint p = point - m_dragOffset;
    const int x = std::clamp(p.x() - PLOT_MARGIN_X, 0, std::max(m_plotWidth, 0));
    const int y = std::clamp(p.y() - PLOT_MARGIN_Y, 0, std::max(m_plotHeight, 0));
    // A filter that is not draggable changes nothing.
    if (m_draggable == 0)
        return 0;
    if (m_freqLocked == 0) {
        // The frequency snaps to the grid point FindGridIndex gives. The whole-Hz value is
        // mirrored straight away, bypassing the 20..20000 clamp in SetFreq.
        m_freqValue = PlotXToFreq(x, m_plotWidth);
        m_freqValue = g_freqGrid[LookupGridIndex()];
        m_freq = RoundHalfAway(m_freqValue);
        m_freqChanged = 1;
        WriteBandFreq();
    }
    // Gain is limited to -24..+12 dB, then stored as an index through SetGain, which raises its
    // flag and mirrors it.
    m_gainDb = std::clamp(PlotYToDb(y, m_plotHeight), -24.0, 12.0);
    SetGain(GainDbToIndex());
    LayoutHandle();
    LayoutQHandles();
    CalcResponse();
    return 1;
}

int CFilter::DragHighPassHandle(QPoint point)
{
    return DragPassHandle(point, &CFilter::LayoutHighPassHandle);
}

int CFilter::DragLowPassHandle(QPoint point)
{
    return DragPassHandle(point, &CFilter::LayoutLowPassHandle);
}

int CFilter::DragPassHandle(QPoint point, void (CFilter::*layout)())
{
    // At or past the left edge the filter goes to grid point 0 with a flat response; m_freq and
    // the flags do not change on this path.
    int x = (point - m_dragOffset).x() - PLOT_MARGIN_X;
    if (x <= 0) {
        SetGridIndex(0);
        SetGridIndexFreq(0);
        FlattenResponse();
        (this->*layout)();
        CalcResponse();
        return 1;
    }
    x = std::min(x, m_plotWidth);
    const int oldIndex = LookupGridIndex();
    m_freqValue = PlotXToFreq(x, m_plotWidth);
    const int newIndex = LookupGridIndex();
    int result = 0;
    // Returns 1 only when the grid point changed.
    if (newIndex != oldIndex) {
        SetGridIndex(newIndex);
        SetGridIndexFreq(newIndex);
        (this->*layout)();
        CalcResponse();
        result = 1;
    }
    // Both drags snap both frequencies to the grid point they land on.
    m_freqValue = g_freqGrid[newIndex];
    m_freq = RoundHalfAway(m_freqValue);
    return result;
}

int CFilter::DragCrossoverHandle(QPoint point, int /*otherXoverFreq*/)
{
    int x = (point - m_dragOffset).x() - PLOT_MARGIN_X;
    // A low-pass at the left edge goes on with x = 0.
    if (x <= 0) {
        x = 0;
        if (m_type == FILTER_XOVER_HP) {
            // Flat at once; frequency and flags stay, so the processor is not told.
            SetXoverGridIndex(0);
            SetXoverGridIndexFreq(0);
            FlattenResponse();
            UpdateCrossover();
            return 1;
        }
    }
    x = std::min(x, m_plotWidth);
    const int oldIndex = FindGridIndex(m_xoverFreqValue);
    const int newIndex = FindGridIndex(PlotXToFreq(x, m_plotWidth));
    // Staying on the same grid point changes nothing and returns 0.
    if (oldIndex == newIndex)
        return 0;
    if (m_type == FILTER_XOVER_HP || m_type == FILTER_XOVER_LP) {
        SetXoverGridIndex(newIndex);
        SetXoverGridIndexFreq(newIndex);
        // The grid value goes into the double, and its whole-Hz rounding goes into m_xoverFreq,
        // which raises the flag and mirrors to output records.
        SetXoverFreq(RoundHalfAway(g_freqGrid[newIndex]));
        // The effect sections have narrower ranges than the output crossovers.
        const bool hp = m_type == FILTER_XOVER_HP;
        const int limit = hp ? EFFECT_HP_MAX_HZ : EFFECT_LP_MIN_HZ;
        // For example, an echo high-pass dragged to 2000 Hz is pulled back to 1000 Hz, along with
        // its grid index and value.
        if (IsEffectOwner(m_ownerKind) && (hp ? m_xoverFreq > limit : m_xoverFreq < limit)) {
            SetXoverFreq(limit);
            SetXoverGridIndex(FindGridIndex(limit));
            SetXoverFreqValue(limit);
        }
    }
    UpdateCrossover();
    return 1;
}

void CFilter::SetQDragOffset(int x)
{
    // Each offset is measured from the handle's inner edge: the left handle's right edge, or the
    // right handle's left edge.
    if (m_qLeftDragging)
        m_qDragOffsetLeft = x - ExclusiveRight(m_qHandleLeft);
    else if (m_qRightDragging)
        m_qDragOffsetRight = x - m_qHandleRight.x();
}

int CFilter::DragQHandle(int x)
{
    if (m_qLeftDragging || m_qRightDragging) {
        // Q is the distance in octaves between the centre and the pointer's frequency, after the
        // pointer x is shifted by 25 or 45 px. A centre of 1000 Hz and a right pointer at 2000 Hz
        // give Q 1.
        const double q = m_qLeftDragging
                             ? std::log2(m_freqValue / PlotXToFreq(x - 25, m_plotWidth))
                             : std::log2(PlotXToFreq(x - 45, m_plotWidth) / m_freqValue);
        // The clamped Q is truncated to a tenths index and set back from that index, so it moves
        // in steps of 0.1. m_qIndex is written directly, with no flag and no image write.
        m_qValue = std::clamp(q, 0.4, 128.0);
        const int index = QToIndex();
        SetQValue(index);
        LayoutQHandles();
        m_qIndex = index;
    }
    // The response is recomputed even when no Q handle is being dragged, and every path returns 1.
    CalcResponse();
    return 1;
}
