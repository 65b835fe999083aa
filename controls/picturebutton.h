#pragma once

// A push button with the BS_BITMAP style: it shows its picture, not its text.

#include <QPushButton>

class CPictureButton : public QPushButton
{
public:
    /// Tells its parent of clicks as a push button does.
    explicit CPictureButton(QWidget *parent);

    /// Shows a bitmap resource; 0 for none.
    void SetBitmap(int bitmapId);
    int GetBitmap() const { return m_bitmapId; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_bitmapId = 0;
};

/// Shows a bitmap resource on a picture-only push button; any other control is left alone.
void SetButtonBitmap(QWidget *button, int bitmapId);
/// The bitmap a picture-only push button shows, 0 for none or for any other control.
int GetButtonBitmap(const QWidget *button);
