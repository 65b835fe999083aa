#pragma once

// Stand-in for the framework's push button with a face colour: drawn in its face colour while
// it is neither transparent nor themed, otherwise as a standard push button. Clicks reach the
// parent as WM_COMMAND(id, BN_CLICKED).

#include "platform/colorref.h"

#include <QPushButton>

class CMFCButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CMFCButton(QWidget *parent = nullptr);

    void SetFaceColor(COLORREF color, bool redraw = true);
    COLORREF GetFaceColor() const { return m_faceColor; }

    // As the framework's public members: the face colour shows only with both set so.
    bool m_bTransparent = true;
    bool m_bDontUseWinXPTheme = false;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    COLORREF m_faceColor = SYSCOLOR_BTNFACE;
};
