#pragma once

// Value label of a slider: the parameter's name on the left, its value on the right, on a
// light grey face.

#include "platform/colorref.h"

#include <QLabel>
#include <QString>

class DoubleLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DoubleLabel(QWidget *parent = nullptr);

    void SetCaption(const QString &caption);
    void SetValue(const QString &value);
    void SetTextColor(COLORREF color);
    QString GetCaption() const { return m_caption; }
    QString GetValue() const { return m_value; }
    COLORREF GetTextColor() const { return m_textColor; }

    void OnPaint(QPaintEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QString m_value;
    COLORREF m_textColor = RGB(0, 0, 0);
};
