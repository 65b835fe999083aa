#include "controls/eqplot.h"

#include "globaldefinelib/freqgrid.h"
#include "model/audiodata.h"
#include "model/audioechodata.h"
#include "model/audioindata.h"
#include "model/audiooutdata.h"
#include "model/audioreverbdata.h"
#include "model/eq.h"
#include "model/filter.h"
#include "platform/colorref.h"
#include "res/resources.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <utility>

namespace {

// Margins of the plot inside the client area: dB labels on the left, frequencies below.
constexpr int PLOT_MARGIN_LEFT = 35;
constexpr int PLOT_MARGIN_TOP = 10;
constexpr int PLOT_MARGIN_RIGHT = 10;
constexpr int PLOT_MARGIN_BOTTOM = 20;

constexpr COLORREF LABEL_COLOR = RGB(200, 200, 200);
constexpr COLORREF GRID_COLOR = RGB(200, 200, 200);
constexpr COLORREF BAND_FILL_COLOR = RGB(68, 86, 98);
constexpr COLORREF CHANNEL_CURVE_COLOR = RGB(69, 208, 227);
constexpr COLORREF ECHO_BYPASS_COLOR = RGB(0, 255, 0);
constexpr COLORREF REVERB_BYPASS_COLOR = RGB(255, 255, 0);
constexpr qreal CURVE_PEN_WIDTH = 2.0;
constexpr int CURVE_RUN_SEGMENTS = 16;

// The fonts are given by their Windows cell height (ascent + descent); Arial's cell is
// 1.117 em, so 18 px and 60 px cells are 16 px and 54 px em sizes.
constexpr int HANDLE_FONT_PX = 16;
constexpr int BYPASS_FONT_PX = 54;
constexpr int AXIS_FONT_PX = 12;

constexpr int BYPASS_BOX_WIDTH = 300;
constexpr int BYPASS_BOX_HEIGHT = 100;
constexpr int XOVER_PICTURE_SHIFT = 3;
/// How far a handle's picture can reach beyond its 16-pixel box: half the 26-pixel picture's
/// overhang, the blink's swell and a crossover's shift, with a pixel for smoothing.
constexpr int HANDLE_PICTURE_REACH = 12;
/// Pixels the selected band's label moves at each blink step.
constexpr int LABEL_BOB = 2;
/// How far a label's text may run beyond the sides of its box.
constexpr int LABEL_OVERRUN = 40;
constexpr int FILTER_TYPE_BAND_8 = 8;

// Grid lines: 20..100 Hz by 10, 200..1000 Hz by 100, 2000..10000 Hz by 1000.
constexpr std::array<double, EQPLOT_GRID_LINES> GRID_FREQS = {
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

struct SFreqLabel
{
    int gridLine;
    const char *text;
};
constexpr SFreqLabel FREQ_LABELS[] = {{0, "20"},  {3, "50"},  {8, "100"}, {9, "200"}, {12, "500"},
                                      {17, "1K"}, {18, "2K"}, {21, "5K"}, {26, "10K"}};

QFont ArialFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

int RightOf(const QRect &r)
{
    return r.x() + r.width();
}

int BottomOf(const QRect &r)
{
    return r.y() + r.height();
}

/// Half-open point-in-rectangle: left and top inside, right and bottom outside.
bool PtInRect(const QRect &r, int x, int y)
{
    return x >= r.x() && x < RightOf(r) && y >= r.y() && y < BottomOf(r);
}

bool IsCrossover(const CFilter *f)
{
    return f->GetType() == FILTER_XOVER_HP || f->GetType() == FILTER_XOVER_LP;
}

/// Text top-left at (x, y), unclipped.
void TextAt(QPainter &dc, int x, int y, const QString &text)
{
    dc.drawText(QRect(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void DrawCurve(QPainter &dc, const CurvePoints &curve, COLORREF color)
{
    dc.setPen(QPen(ToQColor(color), CURVE_PEN_WIDTH));
    // Qt's anti-aliasing rasterizer slows down sharply on one long path with a tall, wide
    // bounding box; runs of a few segments that share their end points draw the same line
    // two to three times faster, which keeps a drag step within its budget.
    // The points run left to right: under a narrow clip (a blink step) only the runs that
    // reach across it are drawn.
    const QRectF clip = dc.hasClipping() ? dc.clipBoundingRect() : QRectF();
    const qreal reach = CURVE_PEN_WIDTH + 1.0;
    const int last = int(curve.size()) - 1;
    for (int first = 0; first < last; first += CURVE_RUN_SEGMENTS) {
        const int points = std::min(CURVE_RUN_SEGMENTS, last - first) + 1;
        if (!clip.isEmpty()
            && (curve[first + points - 1].x() < clip.left() - reach
                || curve[first].x() > clip.right() + reach))
            continue;
        dc.drawPolyline(curve.data() + first, points);
    }
}

} // namespace

CEQPlot::CEQPlot(QWidget *parent)
    : QWidget(parent)
    , m_font(ArialFont(HANDLE_FONT_PX, true))
    , m_axisFont(ArialFont(AXIS_FONT_PX, false))
    , m_bypassFont(ArialFont(BYPASS_FONT_PX, true))
{
    // Every pixel comes from the surface; Qt need not clear the window first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void CEQPlot::AttachData(CAudioData *data)
{
    m_pAudioData = data;
    m_pInRoute = data->GetInRoute();
    m_pInData = m_pInRoute->GetChannel(m_inChannel);
    m_pInEq = m_pInData->GetEq();
    m_pOutRoute = data->GetOutRoute();
    m_pOutData = m_pOutRoute->GetChannel(m_outChannel);
    m_pOutEq = m_pOutData->GetEq();
    m_pEchoData = data->GetEcho();
    m_pEchoEq = m_pEchoData->GetEq();
    m_pReverbData = data->GetReverb();
    m_pReverbEq = m_pReverbData->GetEq();
}

void CEQPlot::InitPlot()
{
    m_rectClient = QRect(QPoint(0, 0), size());
    m_rectPlot = m_rectClient.adjusted(PLOT_MARGIN_LEFT, PLOT_MARGIN_TOP, -PLOT_MARGIN_RIGHT,
                                       -PLOT_MARGIN_BOTTOM);
    for (int i = 0; i < EQPLOT_GRID_LINES; ++i)
        m_gridX[i] = int(FreqToPlotX(GRID_FREQS[i], m_rectPlot.width()) + float(PLOT_MARGIN_LEFT));
    if (m_pAudioData != nullptr)
        m_pAudioData->SetPlotRect(m_rectPlot);

    m_surface = QPixmap(m_rectClient.size().expandedTo(QSize(1, 1)));
    m_surface.fill(Qt::black);
    m_surfaceStale = true;
    update();

    SetTimer(this, EQPLOT_TIMER_NOTIFY, EQPLOT_NOTIFY_MS);
    SetTimer(this, EQPLOT_TIMER_BLINK, EQPLOT_BLINK_MS);
}

void CEQPlot::SetMode(int mode)
{
    m_mode = mode;
}

void CEQPlot::SelectInputChannel(int channel)
{
    m_inChannel = channel;
    m_pInData = m_pAudioData->GetInData(channel);
    m_pInEq = m_pInData->GetEq();
    ForgetHoverFilter();
    m_plotId = channel;
}

void CEQPlot::SelectOutputChannel(int channel)
{
    m_outChannel = channel;
    m_pOutData = m_pAudioData->GetOutData(channel);
    m_pOutEq = m_pOutData->GetEq();
    ForgetHoverFilter();
    m_plotId = channel + EQPLOT_ID_OUTPUT_BASE;
}

void CEQPlot::SelectEcho(int index)
{
    m_echoIndex = index;
    m_pEchoData = m_pAudioData->GetEcho();
    m_pEchoEq = m_pEchoData->GetEq();
    ForgetHoverFilter();
    m_plotId = EQPLOT_ID_ECHO;
}

void CEQPlot::SelectReverb(int index)
{
    m_reverbIndex = index;
    m_pReverbData = m_pAudioData->GetReverb();
    m_pReverbEq = m_pReverbData->GetEq();
    ForgetHoverFilter();
    m_plotId = EQPLOT_ID_REVERB;
}

void CEQPlot::ForgetHoverFilter()
{
    // A band left dragging would follow the pointer on its own the next time it is hovered.
    if (IsDragging())
        EndHandleDrag();
    m_pHoverFilter = nullptr;
}

void CEQPlot::SelectBand(int band)
{
    m_selectedBand = band;
    if (ShownEq() == nullptr)
        return;
    DrawShownEq();
    update(m_rectPlot);
}

void CEQPlot::StopNotifyTimer()
{
    KillTimer(this, EQPLOT_TIMER_NOTIFY);
}

void CEQPlot::ClearSelection()
{
    if (m_selectedBand < 0 || m_selectedBand > 30)
        return;
    m_selectedBand = -1;
    KillTimer(this, EQPLOT_TIMER_BLINK);
    m_surfaceStale = true;
    update();
}

CEQ *CEQPlot::ShownEq() const
{
    switch (m_mode) {
    case EQ_OWNER_INPUT:
        return m_pInEq;
    case EQ_OWNER_OUTPUT:
        return m_pOutEq;
    case EQ_OWNER_ECHO:
        return m_pEchoEq;
    case EQ_OWNER_REVERB:
        return m_pReverbEq;
    default:
        return nullptr;
    }
}

// ---- Timers and messages ----

void CEQPlot::OnTimer(UINT id)
{
    if (id == EQPLOT_TIMER_BLINK) {
        // Runs 0, 1, 2, 3, 4, 3, 2, 1, 0, 1, ...: the selected handle swells and shrinks.
        if (m_blinkUp) {
            if (++m_blinkCounter >= 4)
                m_blinkUp = false;
        } else if (--m_blinkCounter <= 0) {
            m_blinkUp = true;
        }
        // Twenty steps a second: only the selected handle and its label change, so only they
        // are drawn again and repainted, not the whole graph.
        CEQ *eq = ShownEq();
        if (eq == nullptr)
            return;
        m_blinkArea = BlinkArea(eq);
        DrawShownEq();
        update(m_blinkArea);
        m_blinkArea = QRect();
    } else if (id == EQPLOT_TIMER_NOTIFY) {
        if (m_pOwnerDlg == nullptr)
            return;
        // The main window's handler has a page reload and reselect its band, which may come
        // back into the graph: the reports leave the queue before the first one is sent.
        const std::vector<SDraggedBand> reports = std::exchange(m_draggedBands, {});
        for (const SDraggedBand &r : reports)
            SendMessage(AfxGetMainWnd(), WM_EQ_POINT_DRAGGED, WPARAM(r.band), LPARAM(r.plotId));
    }
}

LRESULT CEQPlot::OnMessage(UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_TIMER)
        OnTimer(UINT(wParam));
    return 0;
}

// ---- Painting ----

void CEQPlot::OnPaint(const QRect &area)
{
    QPainter dc(this);
    // Before the layout, or beyond it after the window grew, there is nothing to show.
    if (!m_surface.rect().contains(area))
        dc.fillRect(area, Qt::black);
    if (m_surface.isNull())
        return;
    if (m_surfaceStale) {
        m_surfaceStale = false;
        DrawAxes();
        DrawShownEq();
    }
    dc.drawPixmap(area, m_surface, area);
}

void CEQPlot::DrawShownEq()
{
    switch (m_mode) {
    case EQ_OWNER_INPUT:
        DrawInputEq();
        break;
    case EQ_OWNER_OUTPUT:
        DrawOutputEq();
        break;
    case EQ_OWNER_ECHO:
        DrawEchoEq();
        break;
    case EQ_OWNER_REVERB:
        DrawReverbEq();
        break;
    default:
        break;
    }
}

void CEQPlot::DrawAxes()
{
    QPainter dc(&m_surface);
    dc.fillRect(m_rectClient, Qt::black);
    dc.setPen(ToQColor(LABEL_COLOR));
    dc.setFont(m_axisFont);

    const int h = m_rectPlot.height();
    const int q = h / 12;
    const int x = 6;
    TextAt(dc, x, m_rectClient.top() + 5, QStringLiteral("12"));
    TextAt(dc, x, int(q * 2.0 + 4), QStringLiteral("6"));
    TextAt(dc, x, int(q * 4.0 + 4), QStringLiteral("0dB"));
    TextAt(dc, x, int(q * 6.0 + 4), QStringLiteral("-6"));
    TextAt(dc, x, int(q * 8.0 + 4), QStringLiteral("-12"));
    TextAt(dc, x, int(q * 10.0 + 4), QStringLiteral("-18"));
    TextAt(dc, x, h, QStringLiteral("-24"));

    const int y = BottomOf(m_rectPlot) + 1;
    for (const SFreqLabel &label : FREQ_LABELS)
        TextAt(dc, m_gridX[label.gridLine] - 9, y, QString::fromLatin1(label.text));
    TextAt(dc, RightOf(m_rectPlot) - 18, y, QStringLiteral("20K"));
}

void CEQPlot::DrawInputEq()
{
    DrawEq(m_pInEq, m_inChannel);
}

void CEQPlot::DrawOutputEq()
{
    DrawEq(m_pOutEq, m_outChannel);
}

void CEQPlot::DrawEchoEq()
{
    DrawEq(m_pEchoEq, m_echoIndex);
}

void CEQPlot::DrawReverbEq()
{
    DrawEq(m_pReverbEq, m_reverbIndex);
}

void CEQPlot::DrawEq(CEQ *eq, int index)
{
    if (eq == nullptr || m_surface.isNull())
        return;
    QPainter dc(&m_surface);
    const QRect &plot = m_rectPlot;
    // Pictures and labels at the plot's edges end there, leaving the scale strips alone.
    dc.setClipRect(m_blinkArea.isNull() ? plot : plot & m_blinkArea);
    dc.fillRect(plot, Qt::black);
    dc.setPen(Qt::white);
    dc.drawRect(plot.adjusted(0, 0, -1, -1));
    dc.setFont(m_font);

    const int count = eq->GetSize();
    const CFilter *filled = nullptr;
    if (m_selectedBand >= 0)
        filled = m_selectedBand < count ? eq->GetAt(m_selectedBand) : nullptr;
    else
        filled = m_pHoverFilter;
    if (filled != nullptr) {
        const QColor fill = ToQColor(BAND_FILL_COLOR);
        dc.setPen(fill);
        dc.setBrush(fill);
        dc.drawPolygon(filled->GetCurve().data(), int(filled->GetCurve().size()));
        dc.setBrush(Qt::NoBrush);
    }

    // QRect's right() and bottom() are the last pixels inside, where the lines end.
    dc.setPen(ToQColor(GRID_COLOR));
    for (int i = 1; i < EQPLOT_GRID_LINES; ++i)
        dc.drawLine(m_gridX[i], plot.top(), m_gridX[i], plot.bottom());
    const double h = plot.height();
    for (int i = 1; i <= 8; ++i) {
        const int y = plot.top() + int(i * (h / 9.0));
        dc.drawLine(plot.left(), y, plot.right(), y);
    }

    if (index >= 0)
        DrawCurves(dc);
    DrawHandles(dc, eq);
    DrawLabel(dc, eq);
    DrawBypass(dc);
}

void CEQPlot::DrawCurves(QPainter &dc)
{
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing);
    dc.setClipRect(m_rectPlot, Qt::IntersectClip);
    switch (m_mode) {
    case EQ_OWNER_INPUT:
        m_pInData->UpdateCurve();
        DrawCurve(dc, m_pInData->GetCurve(), CHANNEL_CURVE_COLOR);
        break;
    case EQ_OWNER_OUTPUT:
        m_pOutData->UpdateCurve();
        DrawCurve(dc, m_pOutData->GetCurve(), CHANNEL_CURVE_COLOR);
        break;
    case EQ_OWNER_ECHO:
        m_pEchoData->UpdateCurve();
        m_pReverbData->UpdateCurve();
        DrawCurve(dc, m_pReverbData->GetCurve(), m_pReverbData->GetCurveColor());
        DrawCurve(dc, m_pEchoData->GetCurve(), m_pEchoData->GetCurveColor());
        break;
    case EQ_OWNER_REVERB:
        m_pReverbData->UpdateCurve();
        m_pEchoData->UpdateCurve();
        DrawCurve(dc, m_pEchoData->GetCurve(), m_pEchoData->GetCurveColor());
        DrawCurve(dc, m_pReverbData->GetCurve(), m_pReverbData->GetCurveColor());
        break;
    default:
        break;
    }
    dc.restore();
}

void CEQPlot::DrawHandles(QPainter &dc, CEQ *eq)
{
    dc.setPen(Qt::white);
    const bool inputMode = m_mode == EQ_OWNER_INPUT;
    const int count = eq->GetSize();
    for (int i = 0; i < count; ++i) {
        const CFilter *f = eq->GetAt(i);
        const int type = f->GetType();
        const bool xover = type == FILTER_XOVER_HP || type == FILTER_XOVER_LP;
        QString text;
        int pictureId = EQPLOT_HANDLE_PNG_BASE;
        if ((type >= FILTER_PEQ && type <= FILTER_LOW_PASS) || type == FILTER_TYPE_BAND_8) {
            text = QString::number(i + 1);
            // The last three bands of an input channel are the speaker bands.
            pictureId =
                inputMode && i > count - 4 ? EQPLOT_HANDLE_PNG_SPEAKER : EQPLOT_HANDLE_PNG_BASE + i;
        } else if (xover && !inputMode) {
            text = type == FILTER_XOVER_HP ? QStringLiteral("H") : QStringLiteral("L");
        } else {
            continue;
        }

        const QRect box = f->GetHandleRect();
        if (!m_blinkArea.isNull()
            && !m_blinkArea.intersects(box.adjusted(-HANDLE_PICTURE_REACH, -HANDLE_PICTURE_REACH,
                                                    HANDLE_PICTURE_REACH, HANDLE_PICTURE_REACH)))
            continue;
        const int freq = xover ? f->GetXoverFreq() : f->GetFreq();
        Qt::Alignment align = Qt::AlignHCenter;
        int shift = 0;
        if (RightOf(box) == RightOf(m_rectPlot)) {
            align = Qt::AlignLeft;
            shift = -XOVER_PICTURE_SHIFT;
        } else if (freq <= 20) {
            align = xover ? Qt::AlignRight : Qt::AlignHCenter;
            shift = XOVER_PICTURE_SHIFT;
        } else if (freq >= 20000) {
            align = xover ? Qt::AlignLeft : Qt::AlignHCenter;
            shift = -XOVER_PICTURE_SHIFT;
        }

        const QPixmap &picture = ResourcePng(pictureId);
        if (!picture.isNull()) {
            const float pw = float(picture.width());
            const float ph = float(picture.height());
            float x = float(box.x()) - (pw - float(box.width())) / 2.0f;
            float y = float(box.y()) - (ph - float(box.height())) / 2.0f;
            float w = pw;
            float hgt = ph;
            if (i == m_selectedBand) {
                const int c = m_blinkCounter / 2;
                x -= float(c);
                y -= float(c);
                w += float(m_blinkCounter);
                hgt += float(m_blinkCounter);
            } else if (xover) {
                x += float(shift);
            }
            dc.drawPixmap(QRectF(x, y, w, hgt), picture, QRectF(picture.rect()));
        }
        dc.drawText(box, align | Qt::AlignTop, text);
    }
}

QRect CEQPlot::BlinkArea(CEQ *eq) const
{
    if (m_selectedBand < 0 || m_selectedBand >= eq->GetSize())
        return m_rectPlot;
    const CFilter *band = eq->GetAt(m_selectedBand);
    const QRect handle = band->GetHandleRect().adjusted(
        -HANDLE_PICTURE_REACH, -HANDLE_PICTURE_REACH, HANDLE_PICTURE_REACH, HANDLE_PICTURE_REACH);
    // The label is centred on its box and drawn from its top, which moves by the bob; the
    // text may run a little beyond the box, and below it by up to a line.
    const QRect label = band->GetLabelRect();
    const int lineHeight = QFontMetrics(m_font).height();
    const QRect labelReach(label.left() - LABEL_OVERRUN, label.top() - 2 * LABEL_BOB - 1,
                           label.width() + 2 * LABEL_OVERRUN,
                           std::max(label.height(), lineHeight) + 4 * LABEL_BOB + 2);
    return (handle | labelReach) & m_rectPlot;
}

void CEQPlot::DrawLabel(QPainter &dc, CEQ *eq)
{
    CFilter *band = nullptr;
    if (m_selectedBand >= 0 && m_selectedBand < eq->GetSize()) {
        band = eq->GetAt(m_selectedBand);
        band->BuildLabel();
        // The selected label bobs with the blink; the drift lasts until the band's boxes are
        // laid out again.
        QRect box = band->GetLabelRect();
        box.setTop(box.top() + (m_blinkUp ? LABEL_BOB : -LABEL_BOB));
        band->SetLabelRect(box);
    } else if (m_pHoverFilter != nullptr) {
        band = m_pHoverFilter;
        band->BuildLabel();
    }
    if (band == nullptr)
        return;
    dc.setPen(Qt::white);
    dc.drawText(band->GetLabelRect(), Qt::AlignHCenter | Qt::AlignTop, band->GetLabel());
}

void CEQPlot::DrawBypass(QPainter &dc)
{
    int enabled = 1;
    COLORREF color = LABEL_COLOR;
    switch (m_mode) {
    case EQ_OWNER_INPUT:
        enabled = m_pInData->GetEqEnable();
        break;
    case EQ_OWNER_OUTPUT:
        enabled = m_pOutData->GetEqEnable();
        break;
    case EQ_OWNER_ECHO:
        enabled = m_pEchoData->GetEqEnable();
        color = ECHO_BYPASS_COLOR;
        break;
    case EQ_OWNER_REVERB:
        enabled = m_pReverbData->GetEqEnable();
        color = REVERB_BYPASS_COLOR;
        break;
    default:
        break;
    }
    if (enabled != 0)
        return;
    const int cx = (m_rectPlot.left() + RightOf(m_rectPlot)) / 2;
    const int cy = (m_rectPlot.top() + BottomOf(m_rectPlot)) / 2;
    const QRect box(cx - BYPASS_BOX_WIDTH / 2, cy - BYPASS_BOX_HEIGHT / 2, BYPASS_BOX_WIDTH,
                    BYPASS_BOX_HEIGHT);
    dc.setFont(m_bypassFont);
    dc.setPen(ToQColor(color));
    dc.drawText(box, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("EQ Bypass"));
}

// ---- Mouse ----

void CEQPlot::OnLButtonDown(QPoint point)
{
    if (ShownEq() != nullptr)
        BeginHandleDrag(point.x(), point.y());
    OnSetCursor();
}

void CEQPlot::OnLButtonUp(QPoint)
{
    if (ShownEq() != nullptr)
        EndHandleDrag();
    OnSetCursor();
}

void CEQPlot::OnMouseMove(QPoint point)
{
    if (CEQ *eq = ShownEq())
        TrackHandles(eq, point.x(), point.y());
    OnSetCursor();
}

void CEQPlot::OnCaptureChanged()
{
    if (IsDragging())
        OnLButtonUp(QPoint());
}

bool CEQPlot::IsDragging() const
{
    return m_pHoverFilter != nullptr && m_pHoverFilter->GetDragging() != 0;
}

void CEQPlot::OnSetCursor()
{
    if (!m_overHandle) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    if (m_pHoverFilter == nullptr)
        return;
    const bool sideways = IsCrossover(m_pHoverFilter) || m_pHoverFilter->GetQLeftHover() != 0
                          || m_pHoverFilter->GetQRightHover() != 0;
    setCursor(sideways ? m_hCursorSizeWE : m_hCursorMove);
}

void CEQPlot::BeginHandleDrag(int x, int y)
{
    if (m_overHandle && m_pHoverFilter != nullptr && m_pHoverFilter->GetHover() != 0) {
        m_pHoverFilter->SetDragging(1);
        m_pHoverFilter->SetDragOffset(QPoint(x, y));
    }
}

void CEQPlot::EndHandleDrag()
{
    if (m_pHoverFilter == nullptr || m_pHoverFilter->GetHover() == 0)
        return;
    m_pHoverFilter->SetDragging(0);
    m_pHoverFilter->SetHover(0);
    m_pHoverFilter->SetQLeftDragging(0);
    m_pHoverFilter->SetQLeftHover(0);
    m_pHoverFilter->SetQRightHover(0);
    m_pHoverFilter->SetQRightDragging(0);
    m_overHandle = false;
}

void CEQPlot::TrackHandles(CEQ *eq, int x, int y)
{
    bool over = false;
    if (CFilter *hovered = m_pHoverFilter) {
        if (IsCrossover(hovered)) {
            if (m_mode != EQ_OWNER_INPUT)
                TrackCrossoverHandles(eq, x, y);
            return;
        }
        const bool inside = PtInRect(hovered->GetHandleRect(), x, y);
        if (!inside && hovered->GetDragging() != 0) {
            // The band follows the pointer even when the pointer runs ahead of its box.
            BandDragStep(x, y);
            m_overHandle = false;
            return;
        }
        if (inside) {
            hovered->SetHover(1);
            hovered->SetQLeftHover(0);
            hovered->SetQRightHover(0);
            if (hovered->GetDragging() != 0)
                BandDragStep(x, y);
            m_overHandle = PtInRect(hovered->GetHandleRect(), x, y);
            return;
        }
    }
    // The lowest band index wins where handles overlap.
    for (int i = 0; i < eq->GetSize(); ++i) {
        CFilter *f = eq->GetAt(i);
        if (PtInRect(f->GetHandleRect(), x, y)) {
            m_pHoverFilter = f;
            f->SetHover(1);
            SelectBand(i);
            over = true;
            break;
        }
    }
    m_overHandle = over;
}

void CEQPlot::TrackCrossoverHandles(CEQ *eq, int x, int y)
{
    CFilter *hovered = m_pHoverFilter;
    const bool dragging = hovered->GetDragging() != 0;
    if (!PtInRect(hovered->GetHandleRect(), x, y) && !dragging) {
        // Unlike a band, a crossover is forgotten as soon as the pointer leaves it.
        m_pHoverFilter = nullptr;
        m_overHandle = false;
        return;
    }
    if (dragging)
        CrossoverDragStep(eq, x, y);
    m_overHandle = true;
}

void CEQPlot::BandDragStep(int x, int y)
{
    CFilter *f = m_pHoverFilter;
    switch (f->GetType()) {
    case FILTER_PEQ:
    case FILTER_LOW_SHELF:
    case FILTER_HIGH_SHELF:
        m_lastDragResult = f->DragHandle(QPoint(x, y));
        break;
    case FILTER_HIGH_PASS:
        m_lastDragResult = f->DragHighPassHandle(QPoint(x, y));
        break;
    case FILTER_LOW_PASS:
        m_lastDragResult = f->DragLowPassHandle(QPoint(x, y));
        break;
    default:
        break;
    }
    if (m_lastDragResult != 0) {
        MarkDragChange();
        SelectBand(m_selectedBand);
    }
}

void CEQPlot::CrossoverDragStep(CEQ *eq, int x, int y)
{
    const int n = eq->GetSize();
    // The drag is handed the other section's frequency.
    const CFilter *other =
        m_pHoverFilter->GetType() == FILTER_XOVER_HP ? eq->GetAt(n - 1) : eq->GetAt(n - 2);
    m_lastDragResult = m_pHoverFilter->DragCrossoverHandle(QPoint(x, y), other->GetXoverFreq());
    if (m_lastDragResult != 0) {
        SelectBand(m_selectedBand);
        MarkDragChange();
    }
}

void CEQPlot::MarkDragChange()
{
    const SDraggedBand dragged{m_pHoverFilter->GetBandIndex(), m_plotId};
    if (std::find(m_draggedBands.begin(), m_draggedBands.end(), dragged) == m_draggedBands.end())
        m_draggedBands.push_back(dragged);
}

// ---- Qt glue ----

void CEQPlot::paintEvent(QPaintEvent *event)
{
    OnPaint(event->rect());
}

void CEQPlot::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
}

void CEQPlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void CEQPlot::mouseMoveEvent(QMouseEvent *event)
{
    // A release that never reached us (taken by a popup or another window) still ends the
    // drag before the pointer can drag the band on its own.
    if (!(event->buttons() & Qt::LeftButton))
        OnCaptureChanged();
    OnMouseMove(event->position().toPoint());
}

void CEQPlot::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        OnCaptureChanged();
    QWidget::changeEvent(event);
}

void CEQPlot::hideEvent(QHideEvent *)
{
    OnCaptureChanged();
}
