#pragma once

// Value label of a slider: the parameter's name on the left, its value on the right, on a
// light grey face. The value, a number the user needs, is drawn whole; the caption gives way to
// it, fitted into the room beside it by the rule of a name in a fixed place.

#include "platform/colorref.h"
#include "platform/textfit.h"

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

class DoubleLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DoubleLabel(QWidget *parent = nullptr);

    /// A caption of fixed words, shortened as a whole where nothing else fits.
    void SetCaption(const QString &caption);
    /// A caption that shows a channel's name: only the name is ever shortened.
    void SetCaption(const SNamedText &caption);
    void SetValue(const QString &value);
    void SetTextColor(COLORREF color);
    QString GetCaption() const { return m_caption.Whole(); }
    QString GetValue() const { return m_value; }
    COLORREF GetTextColor() const { return m_textColor; }

    void OnPaint(QPaintEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SNamedText m_caption;
    QString m_value;
    COLORREF m_textColor = RGB(0, 0, 0);

    // The caption's last fit, kept while caption, font and room stay: a slider's drag repaints
    // the label at every step.
    bool m_fitCurrent = false;
    QFont m_fittedFont;
    QSize m_fittedRoom;
    SFittedLine m_fitted;
};
