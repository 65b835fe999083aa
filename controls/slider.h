#pragma once

// Trackbar of every slider: the standard behaviour with a plain face, a dark rounded channel,
// a bitmap thumb and, on vertical sliders with ticks, a column of numeric labels. A vertical
// slider has its minimum at the top, as a Windows trackbar does.

#include <QRect>
#include <QSlider>
#include <QStyle>

class Slider : public QSlider
{
    Q_OBJECT

public:
    explicit Slider(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);

    /// Value divider of the tick labels (labels show position / divider).
    void SetDivider(int divider) { m_divider = divider; }

    /// Number of tick marks, both ends included, as the trackbar counts them.
    int GetNumTics() const;
    /// The channel as the trackbar reports it: laid along the x axis even when vertical.
    QRect GetChannelRect() const;
    QRect GetThumbRect() const;
    QRect LastThumbRect() const { return m_lastThumbRect; }
    /// What a press at `pos` hits, judged by the painting: the thumb (SC_SliderHandle), the
    /// channel or the band across the thumb's breadth along it (SC_SliderGroove: a press
    /// pages toward the point), or nothing (SC_None).
    QStyle::SubControl HitTest(QPoint pos) const;

    void OnPaint();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    const QPixmap &ThumbBitmap() const;
    /// The channel rectangle the painting starts from (vertical: before the shift right).
    QRect ChannelClientRect() const;
    /// Where the channel and the thumb bitmap are painted, from the channel rectangle.
    QRect PaintedChannelRect(const QRect &cr) const;
    QRect PaintedThumbRect(const QRect &cr) const;

    QRect m_lastThumbRect;
    int m_divider = 0;
};
