#pragma once

// Numeric parameter box: holds one parameter as an integer raw value, shows it by the rule of
// its type code, lets the user type freely and commits the typed text when the box loses the
// focus, telling the parent with WM_COMMAND(id, 0). The rules themselves are CNumEditValue's;
// the box adds the focus, keys and text.

#include "controls/numeditvalue.h"
#include "platform/colorref.h"

#include <QBrush>
#include <QLineEdit>
#include <QString>

#include <span>

// Numeric box of the channel pages (EQ frequency, gain and Q) and of every other numeric
// parameter; the type code picks how the raw value is shown, committed and parsed.
class CNumEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CNumEdit(QWidget *parent = nullptr);

    /// The raw value; an edited text that was not committed yet is parsed silently first.
    int GetValue();
    int IsModified() const { return m_edited; }
    int GetValueType() const { return m_number.GetValueType(); }
    QString GetSuffixText() const { return m_number.GetSuffixText(); }
    QString GetPrefixText() const { return m_number.GetPrefixText(); }
    QString GetMinText() const { return m_number.GetMinText(); }
    QString GetExtraText() const { return m_number.GetExtraText(); }
    int GetDecimals() const { return m_number.GetDecimals(); }

    void SetScale(double scale) { m_number.SetScale(scale); }
    void SetOffset(double offset) { m_number.SetOffset(offset); }
    void SetValueType(int type);
    void SetRange(int minimum, int maximum);
    /// A value outside the range is ignored.
    void SetValue(int value);
    void SetDecimals(int decimals) { m_number.SetDecimals(decimals); }
    /// Copies entries 0..maximum of values into the value table (maximum as set now).
    /// Refuses, and returns false, when that is more than the table's 400 entries or more
    /// than values holds.
    bool SetValueTable(std::span<const double> values) { return m_number.SetValueTable(values); }
    void SetSuffixText(const QString &text) { m_number.SetSuffixText(text); }
    void SetPrefixText(const QString &text) { m_number.SetPrefixText(text); }
    void SetMinText(const QString &text) { m_number.SetMinText(text); }
    void SetExtraText(const QString &text) { m_number.SetExtraText(text); }
    void SetModified(int edited) { m_edited = edited; }
    void SetTextColor(COLORREF color);
    void SetBkColor(COLORREF color);
    void SetBorderColor(COLORREF color);

    /// Shows the raw value by the display rule of the type code (no rule: text unchanged).
    virtual bool UpdateText();
    /// Turns the text into the raw value by the silent parse rule; no text, no notification.
    void ParseText();
    void InvalidateFrame();

    // The formatting the rules share, for the pages and the spin.
    QString FormatFixed1(int value, double offset, double scale) const
    {
        return m_number.FormatFixed1(value, offset, scale);
    }
    QString FormatOffsetInt(int value, double offset, double scale) const
    {
        return m_number.FormatOffsetInt(value, offset, scale);
    }
    QString FormatDecimals(double value, double scale) const
    {
        return m_number.FormatDecimals(value, scale);
    }
    QString FormatIntProduct(int value, int factor) const
    {
        return m_number.FormatIntProduct(value, factor);
    }
    QString FormatTableFixed1(int index, std::span<const double> values) const
    {
        return m_number.FormatTableFixed1(index, values);
    }
    QString FormatTableInt(int index, std::span<const double> values) const
    {
        return m_number.FormatTableInt(index, values);
    }
    int FindNearestTableIndex(double x) const { return m_number.FindNearestTableIndex(x); }

    void OnKillFocus();
    void OnEnChange();
    void OnPaint(QPaintEvent *event);
    void CtlColor();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    COLORREF m_borderColor = RGB(200, 200, 200);
    QBrush m_bkBrush;
    CNumEditValue m_number; // the raw value, its range and the rules of its type code
    int m_edited = 0;
    // The text is what the user typed rather than the display of the value. A display read
    // back is not always the value shown (code 122 shows raw x scale and reads x x scale),
    // so only typed text is ever turned into a value.
    bool m_textTyped = false;
};
