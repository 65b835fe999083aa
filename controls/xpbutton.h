#pragma once

// Owner-drawn push button whose face is one of six bitmaps picked by its checked, hover and
// pressed states, with the caption centred on top. The button takes the size of its face.
// Clicks reach the parent as WM_COMMAND with BN_CLICKED or BN_DOUBLECLICKED.

#include "platform/colorref.h"

#include <QFont>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <array>
#include <optional>

class CXPButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CXPButton(QWidget *parent = nullptr);

    void SetBitmaps(unsigned normal, unsigned hover, unsigned pressed, unsigned checkedNormal,
                    unsigned checkedHover, unsigned checkedPressed);
    void SetChecked(bool checked);
    void SetTextColor(COLORREF color);
    void SetHoverTextColor(COLORREF color);
    void SetSecondTextColor(COLORREF color);
    void SetHandCursor(bool use);
    bool GetChecked() const { return m_checked; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetSecondTextColor() const { return m_secondTextColor; }
    COLORREF GetHoverTextColor() const { return m_hoverTextColor; }

    /// The bitmap id the button shows in its current state.
    unsigned FaceId() const;
    void DrawButton();

    void OnMouseMove();
    void OnMouseLeave();
    void OnLButtonDown();
    void OnLButtonUp();
    void OnSetCursor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void FitToFace();

    COLORREF m_textColor = RGB(0, 0, 0);
    COLORREF m_secondTextColor = RGB(0, 0, 0);
    COLORREF m_hoverTextColor = RGB(0, 0, 0);
    std::array<unsigned, 6> m_bitmapIds{};
    bool m_checked = false;
    QFont m_font;
    bool m_useHandCursor = true;
    bool m_hover = false;
    bool m_pressed = false;
    int m_fontHeight = 16;
    std::optional<QRect> m_shownPart; // where the caption was fitted at the last paint
    // The caption as fitted to the width of that part, kept until either changes.
    struct SFittedCaption
    {
        QString caption;
        int width = 0;
        QString shown;
    };
    std::optional<SFittedCaption> m_fitted;
};
