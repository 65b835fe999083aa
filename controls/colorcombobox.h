#pragma once

// Combo box with a flat face, a border, its own drop-down arrow and items that carry an
// icon; CColorControl is the colour mix-in that gives its edit and list parts a normal and
// a hot colour pair.

#include "platform/colorref.h"

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QPen>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <vector>

class CColorControl
{
public:
    virtual ~CColorControl() = default;

    /// Stores the colours and makes the two background brushes anew.
    void SetColors(COLORREF normalText, COLORREF normalBack, COLORREF hotText, COLORREF hotBack);
    void SetExtraColors(COLORREF first, COLORREF second);

protected:
    COLORREF m_normalText = RGB(0, 0, 0);
    COLORREF m_normalBack = RGB(255, 255, 255);
    COLORREF m_extraColor1 = RGB(0, 0, 0);
    COLORREF m_extraColor2 = RGB(0, 0, 0);
    COLORREF m_hotText = RGB(0, 0, 0);
    COLORREF m_hotBack = RGB(255, 255, 255);
    bool m_hot = false;
    QBrush m_normalBrush{QColor(255, 255, 255)};
    QBrush m_hotBrush{QColor(255, 255, 255)};
};

class CColorComboBox : public QComboBox, public CColorControl
{
    Q_OBJECT

public:
    struct Item
    {
        QIcon icon;
        QString text;
        std::uint32_t value = 0;
        int index = -1;
    };

    explicit CColorComboBox(QWidget *parent = nullptr);

    /// Adds the text to the box and an item with the icon (bitmap iconId, none for 0).
    void AddItem(const QString &text, unsigned iconId, std::uint32_t value);
    /// Empties the item list; the box's own entries stay.
    void ClearItems() { m_items.clear(); }
    const std::vector<Item> &Items() const { return m_items; }
    void SetArrowMetrics(int size, int rightMargin, int top);
    void SetBorderColor(COLORREF color);
    void SetSecondFaceColor(COLORREF color) { m_secondFaceColor = color; }
    /// An arrow picture drawn 14 x 14 instead of the black triangle.
    void SetArrowPicture(const QPixmap &picture) { m_arrowPicture = picture; }
    void RepaintInParent();

    void OnPaint();
    /// Applies the normal or hot colours to the edit and list parts.
    void CtlColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPen m_borderPen{QColor(155, 155, 155), 1};
    QFont m_font;
    COLORREF m_borderColor = RGB(255, 0, 0);
    COLORREF m_secondFaceColor = RGB(182, 205, 250);
    COLORREF m_faceColor = RGB(182, 205, 250);
    std::vector<Item> m_items;
    QPixmap m_arrowPicture;
    int m_arrowSize = 8;
    int m_arrowRightMargin = 4;
    int m_arrowTop = 5;
};
