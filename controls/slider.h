#pragma once

// Trackbar of every slider: the standard behaviour with a plain face, a dark rounded channel,
// a bitmap thumb and, on vertical sliders with ticks, a column of numeric labels. A vertical
// slider has its minimum at the top, as a Windows trackbar does.

#include <QRect>
#include <QSlider>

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

    void OnPaint();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_lastThumbRect;
    int m_divider = 0;
};
