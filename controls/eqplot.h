#pragma once

// The EQ response graph of the main window: draws the shown channel's or effect's summed
// curve, grid, band handles and labels from the model, lets the user hover and drag bands
// and crossovers, and tells the main window at most every 300 ms which band a drag changed.

#include "platform/messages.h"

#include <QCursor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <vector>

class CAudioData;
class CAudioEchoData;
class CAudioInData;
class CAudioInRoute;
class CAudioOutData;
class CAudioOutRoute;
class CAudioReverbData;
class CEQ;
class CFilter;
class QPainter;

// EqPlotId: the graph's notify id, sent as lParam of WM_EQ_POINT_DRAGGED. Input channel n
// is n, output channel n is EQPLOT_ID_OUTPUT_BASE + n.
constexpr int EQPLOT_ID_ECHO = 4;
constexpr int EQPLOT_ID_REVERB = 5;
constexpr int EQPLOT_ID_OUTPUT_BASE = 6;

constexpr UINT EQPLOT_TIMER_BLINK = 1;
constexpr UINT EQPLOT_TIMER_NOTIFY = 3;
constexpr UINT EQPLOT_BLINK_MS = 50;
constexpr UINT EQPLOT_NOTIFY_MS = 300;

constexpr int EQPLOT_GRID_LINES = 27;

class CEQPlot : public QWidget, public MessageTarget
{
    Q_OBJECT

public:
    explicit CEQPlot(QWidget *parent = nullptr);

    /// Binds the model; before InitPlot and before any select operation.
    void AttachData(CAudioData *data);
    /// Lays the plot out for the current size (once: later resizes are ignored) and starts
    /// the blink and notify timers.
    void InitPlot();
    /// An EqOwnerKind; any other value leaves a graph that neither draws its plot nor reacts
    /// to the mouse. No redraw: the caller follows with a select operation and SelectBand.
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    /// Drag changes are reported (to AfxGetMainWnd()) only while an owner is set.
    void SetOwnerDlg(QObject *owner) { m_pOwnerDlg = owner; }

    // Each picks what the graph shows and forgets the hovered band; none redraws.
    void SelectInputChannel(int channel);
    void SelectOutputChannel(int channel);
    void SelectEcho(int index);
    void SelectReverb(int index);
    /// Selects a band of the shown list (outside it: none) and redraws the plot at once.
    void SelectBand(int band);

    void StopNotifyTimer();
    /// Drops a selection of band 0..30, stops the blink and repaints the whole graph.
    void ClearSelection();

    int GetSelectedBand() const { return m_selectedBand; }
    int GetPlotId() const { return m_plotId; }
    int GetBlinkCounter() const { return m_blinkCounter; }
    QRect GetPlotRect() const { return m_rectPlot; }
    /// x in client pixels of vertical grid line i (0..26: 20 Hz..10 kHz).
    int GetGridX(int i) const { return m_gridX[i]; }

    /// Shows the part area of the graph's picture, drawing the picture first when stale.
    void OnPaint(const QRect &area);
    void OnTimer(UINT id);
    void OnLButtonDown(QPoint point);
    void OnLButtonUp(QPoint point);
    void OnMouseMove(QPoint point);
    /// The mouse was taken away during a press (released elsewhere, a modal window, the
    /// window deactivated): the drag ends as a button-up would end it.
    void OnCaptureChanged();
    void OnSetCursor();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A drag change waiting for the next notify tick: the band and the graph it was shown
    // on, so that neither a later hover nor a page switch redirects the report.
    struct SDraggedBand
    {
        int band;
        int plotId;
        bool operator==(const SDraggedBand &) const = default;
    };

    /// The band list of the current mode, or null in any other mode.
    CEQ *ShownEq() const;
    void DrawShownEq();
    void DrawAxes();
    void DrawInputEq();
    void DrawOutputEq();
    void DrawEchoEq();
    void DrawReverbEq();
    /// Paints the plot area for band list eq; the curves only when index is 0 or more.
    void DrawEq(CEQ *eq, int index);
    void DrawCurves(QPainter &dc);
    void DrawHandles(QPainter &dc, CEQ *eq);
    void DrawLabel(QPainter &dc, CEQ *eq);
    void DrawBypass(QPainter &dc);
    /// The part of the plot one blink step changes: the selected band's handle at its largest
    /// and its label with its bob; the whole plot when no band of `eq` is selected.
    QRect BlinkArea(CEQ *eq) const;

    /// Ends a drag of the hovered band, then forgets it.
    void ForgetHoverFilter();
    void BeginHandleDrag(int x, int y);
    void EndHandleDrag();
    void TrackHandles(CEQ *eq, int x, int y);
    void TrackCrossoverHandles(CEQ *eq, int x, int y);
    void BandDragStep(int x, int y);
    void CrossoverDragStep(CEQ *eq, int x, int y);
    void MarkDragChange();
    bool IsDragging() const;

    QObject *m_pOwnerDlg = nullptr; // not owned
    bool m_blinkUp = false;
    int m_blinkCounter = 0;
    // The model outlives the graph; none of these is owned.
    CAudioData *m_pAudioData = nullptr;
    CAudioInRoute *m_pInRoute = nullptr;
    CAudioOutRoute *m_pOutRoute = nullptr;
    CAudioInData *m_pInData = nullptr;
    CAudioOutData *m_pOutData = nullptr;
    CAudioEchoData *m_pEchoData = nullptr;
    CAudioReverbData *m_pReverbData = nullptr;
    CEQ *m_pInEq = nullptr;
    CEQ *m_pOutEq = nullptr;
    CEQ *m_pEchoEq = nullptr;
    CEQ *m_pReverbEq = nullptr;
    CFilter *m_pHoverFilter = nullptr;
    QCursor m_hCursorMove{Qt::SizeAllCursor};
    QCursor m_hCursorSizeWE{Qt::SizeHorCursor};
    std::array<int, EQPLOT_GRID_LINES> m_gridX{};
    QRect m_rectClient;
    QRect m_rectPlot;
    bool m_overHandle = false;
    int m_lastDragResult = 0;
    std::vector<SDraggedBand> m_draggedBands;
    int m_selectedBand = 0;
    int m_inChannel = 0;
    int m_outChannel = 0;
    int m_echoIndex = 0;
    int m_reverbIndex = 0;
    int m_mode = 0;
    int m_plotId = 0;
    QFont m_font;
    QFont m_axisFont;
    QFont m_bypassFont;
    // The graph's own pixels: the painters draw into it off screen, and a paint event
    // copies it to the window in one piece.
    QPixmap m_surface;
    bool m_surfaceStale = true;
    // Set only while a blink step redraws: the surface is drawn within it alone.
    QRect m_blinkArea;
};
