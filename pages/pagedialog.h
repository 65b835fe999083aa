#pragma once

// What every channel page shares as a window: creation from its dialog template as a hidden
// child of the main window, the message dispatch of its controls' notifications, its
// background, and the rule that Enter and Esc only commit the box being edited.

#include "pages/channelpage.h"
#include "pages/pagecontext.h"
#include "platform/colorref.h"
#include "platform/dialogtemplate.h"
#include "platform/messages.h"

#include <QWidget>

#include <span>

class CAudioData;

/// Client fill of the music and effect pages.
constexpr COLORREF PAGE_BACKGROUND = 0xF0F0F0;

// A channel page: a child dialog of the main window bound to one channel of the model.
class CPageDialog : public QWidget, public MessageTarget, public CChannelPage
{
    Q_OBJECT

public:
    /// model: the application's one model, bound as m_pAudioData.
    explicit CPageDialog(CAudioData *model);

    /// Creates the page hidden inside parent (it never flashes on screen), builds its
    /// controls from the template and runs OnInitDialog; the caller places and shows it.
    void Create(QWidget *parent);

    QWidget *Window() override { return this; }
    /// This page, its model and its channel (m_channel), as its components read them.
    SPageContext Context();

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

    /// Fills the page with PAGE_BACKGROUND when the page has a background of its own.
    void OnPaint();

protected:
    virtual const DlgTemplate &Template() const = 0;
    /// The system's control for a template item, or nullptr for the standard widget.
    virtual QWidget *CreateControl(const DlgItem &item, QWidget *parent);
    virtual bool OnInitDialog() = 0;

    /// WM_COMMAND from control id with its notification code.
    virtual void OnCommand(int id, unsigned code);
    /// WM_HSCROLL / WM_VSCROLL from a trackbar.
    virtual void OnHScroll(unsigned code, int position, QWidget *scrollBar);
    virtual void OnVScroll(unsigned code, int position, QWidget *scrollBar);
    /// Runs first on Enter or Esc, before the page takes the focus (a typed value that the
    /// page keeps outside the boxes is applied here).
    virtual void OnEnterOrEscape() {}

    /// Writes the four EQ row captions (gain, type, frequency, Q) from id firstId on.
    void ShowRowCaptions(int firstId);
    void SetHasBackground(bool fill) { m_hasBackground = fill; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    CAudioData *m_pAudioData; // not owned
    int m_channel = 0;

private:
    bool m_hasBackground = false;
};

/// The control classes of the page templates: CNumEdit for edits, CNumSpin for up-downs,
/// Slider for trackbars (telling the parent of user moves), CMFCButton for push buttons,
/// a picture-only button for BS_BITMAP push buttons, CXPButton for owner-drawn (Custom)
/// items, DoubleLabel for the statics listed in doubleLabels.
QWidget *CreatePageControl(const DlgItem &item, QWidget *parent, std::span<const int> doubleLabels);

/// Shows a bitmap resource on a picture-only push button.
void SetButtonBitmap(QWidget *button, int bitmapId);
/// The bitmap a picture-only push button shows, 0 for none.
int GetButtonBitmap(const QWidget *button);
