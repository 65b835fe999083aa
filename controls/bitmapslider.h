#pragma once

// Slider drawn entirely from bitmaps (channel, thumb and optional "active" variants, with
// transparent colours), with its own mouse, keyboard and wheel handling. The parent hears
// WM_BITMAPSLIDER_MOVING while the thumb is dragged and WM_BITMAPSLIDER_MOVED when a move
// ends, both posted with the control id and the value.

#include "platform/colorref.h"
#include "platform/messages.h"

#include <QLabel>
#include <QPixmap>
#include <QRect>

constexpr UINT BITMAPSLIDER_TIMER_MOVING = 5;

class CBitmapSlider : public QLabel, public MessageTarget
{
    Q_OBJECT

public:
    explicit CBitmapSlider(QWidget *parent = nullptr);

    void SetValueRange(int min, int max, bool redraw = false);
    void SetValueMin(int min, bool redraw = false);
    void SetValueMax(int max, bool redraw = false);
    /// Stores the value limited to the range (with min above max it ends at min).
    void SetValue(int value);
    int GetValue() const { return m_value; }
    /// Returns the previous page step.
    int SetPageStep(int step);
    void SetMargins(int left, int top, int right, int bottom);
    void SetLeftMargin(int margin) { m_marginLeft = margin; }
    void SetTopMargin(int margin) { m_marginTop = margin; }
    void SetRightMargin(int margin) { m_marginRight = margin; }
    void SetBottomMargin(int margin) { m_marginBottom = margin; }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    void ShowFocusRect(bool show, bool redraw = true);

    /// Loads the channel bitmap id (0 unloads) and an optional active one; transparent
    /// draws through a mask of transparentColor, or of the pixel (x, y) when that colour is
    /// 0xFF000000. The control takes the channel's size. False when a bitmap is missing.
    bool LoadChannelBitmaps(unsigned id, unsigned activeId = 0, bool transparent = false,
                            COLORREF transparentColor = 0xFF000000, int x = 0, int y = 0);
    bool LoadThumbBitmaps(unsigned id, unsigned activeId = 0, bool transparent = false,
                          COLORREF transparentColor = 0xFF000000, int x = 0, int y = 0);

    /// Centre of the thumb in pixels for a value, and back.
    int ValueToPixel(int value) const;
    int PixelToValue(int pixel) const;

    void OnPaint();
    void OnLButtonDown(QPoint point);
    void OnMouseMove(QPoint point);
    void OnLButtonUp();
    void OnKeyDown(int key);
    void OnMouseWheel(int delta);
    void OnTimer(UINT id);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    /// Ends a drag whose button came up where we never heard of it (a modal box took the
    /// mouse) as the release would; true if so.
    bool EndLostDrag();
    /// The bitmap id, drawn through a mask of its transparent colour when transparent; a
    /// null pixmap when missing.
    static QPixmap LoadMasked(unsigned id, bool transparent, COLORREF transparentColor, int x,
                              int y);
    /// Loads a picture and, when activeId is not 0, its active twin; false if either fails.
    static bool LoadMaskedPair(unsigned id, unsigned activeId, bool transparent,
                               COLORREF transparentColor, int x, int y, QPixmap &normal,
                               QPixmap &active);
    void PostToParent(UINT msg);
    int Along(QPoint point) const { return m_vertical ? point.y() : point.x(); }

    int m_max = 100;
    int m_min = 0;
    int m_value = 0;
    int m_pageStep = 20;
    QRect m_clientRect;
    int m_width = 0;
    int m_height = 0;
    int m_thumbWidth = 0;
    int m_thumbHeight = 0;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    int m_dragOffset = 0;
    bool m_movedSinceNotice = false;
    bool m_vertical = false;
    bool m_hasActiveChannel = false;
    bool m_hasActiveThumb = false;
    bool m_transparentChannel = false;
    bool m_transparentThumb = false;
    bool m_hasThumb = false;
    bool m_hasChannel = false;
    bool m_dragging = false;
    bool m_focused = false;
    bool m_showFocusRect = true;
    bool m_enabled = true;
    QPixmap m_channelBitmap;
    QPixmap m_activeChannelBitmap;
    QPixmap m_thumbBitmap;
    QPixmap m_activeThumbBitmap;
};
