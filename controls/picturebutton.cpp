/*
 * Push button that paints only a bitmap resource, centred on the button face and shifted one pixel
 * right and down while pressed; the free functions set or read that bitmap on any widget but act
 * only on these buttons.
 */
#include "controls/picturebutton.h"

#include "platform/colorref.h"
#include "platform/notify.h"
#include "res/resources.h"

#include <QPainter>

CPictureButton::CPictureButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    NotifyClickFromButton(this);
}

void CPictureButton::SetBitmap(int bitmapId)
{
    m_bitmapId = bitmapId;
    update();
}

void CPictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(SYSCOLOR_BTNFACE));
    const QPixmap &picture = ResourceBitmap(m_bitmapId);
    // Example: width 30 and picture width 16 give x 7, or 8 while pressed.
    const QPoint at((width() - picture.width()) / 2 + (isDown() ? 1 : 0),
                    (height() - picture.height()) / 2 + (isDown() ? 1 : 0));
    painter.drawPixmap(at, picture);
}

void SetButtonBitmap(QWidget *button, int bitmapId)
{
    if (auto *picture = dynamic_cast<CPictureButton *>(button))
        picture->SetBitmap(bitmapId);
}

int GetButtonBitmap(const QWidget *button)
{
    const auto *picture = dynamic_cast<const CPictureButton *>(button);
    return picture != nullptr ? picture->GetBitmap() : 0;
}
