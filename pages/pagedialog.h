#pragma once

// What every channel page shares as a window: creation from its dialog template as a hidden
// child of the main window, the message dispatch of its controls' notifications (the scroll
// of its slider rows, EQ strips and crossover group included), its background, and the rule
// that Enter and Esc only commit the box being edited.

#include "pages/channelpage.h"
#include "pages/pagecontext.h"
#include "pages/sliderrow.h"
#include "platform/colorref.h"
#include "platform/dialogtemplate.h"
#include "platform/messages.h"

#include <QWidget>

#include <span>
#include <vector>

class CAudioData;
class CCrossoverGroup;
class CEqColumnStrip;

/// Client fill of the music and effect pages.
constexpr COLORREF PAGE_BACKGROUND = 0xF0F0F0;

// A channel page: a child dialog of the main window bound to one channel of the model.
class CPageDialog : public QWidget, public MessageTarget, public CChannelPage
{
    Q_OBJECT

public:
    /// model: the application's one model, bound as m_pAudioData; doubleLabels and
    /// customStatics: the statics of the template that are DoubleLabels and
    /// CCustomerDrawStatics.
    explicit CPageDialog(CAudioData *model, std::span<const int> doubleLabels = {},
                         std::span<const int> customStatics = {});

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
    virtual bool OnInitDialog() = 0;

    /// WM_COMMAND from control id with its notification code.
    virtual void OnCommand(int id, unsigned code);
    /// WM_HSCROLL from a trackbar: the row of m_rows it belongs to applies its position, else
    /// the crossover group takes it.
    virtual void OnHScroll(unsigned code, int position, QWidget *scrollBar);
    /// WM_VSCROLL from a trackbar: the gain slider goes to the EQ strip it belongs to.
    void OnVScroll(QWidget *scrollBar);
    /// Joins an EQ strip of the page to the scroll dispatch.
    void AddEqStrip(CEqColumnStrip &strip) { m_eqStrips.push_back(&strip); }
    /// Joins the page's crossover group to the horizontal scroll dispatch, gives it its
    /// frequency edits at creation and lets it commit a typed frequency on Enter or Esc.
    void AddCrossover(CCrossoverGroup &group) { m_crossover = &group; }

    /// Writes the four EQ row captions (gain, type, frequency, Q) from id firstId on.
    void ShowRowCaptions(int firstId);
    void SetHasBackground(bool fill) { m_hasBackground = fill; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    CAudioData *m_pAudioData; // not owned
    int m_channel = 0;
    CSliderRowTable m_rows; // the page's labelled sliders

private:
    std::span<const int> m_doubleLabels;
    std::span<const int> m_customStatics;
    std::vector<CEqColumnStrip *> m_eqStrips; // members of the page
    CCrossoverGroup *m_crossover = nullptr;   // a member of the page
    bool m_hasBackground = false;
};

/// The control classes of the page templates: CNumEdit for edits, CNumSpin for up-downs,
/// Slider for trackbars (telling the parent of user moves), CMFCButton for push buttons,
/// CPictureButton for BS_BITMAP push buttons, CXPButton for owner-drawn (Custom)
/// items, DoubleLabel for the statics listed in doubleLabels, CCustomerDrawStatic (framed
/// when WS_BORDER) for those in customStatics.
QWidget *CreatePageControl(const DlgItem &item, QWidget *parent, std::span<const int> doubleLabels,
                           std::span<const int> customStatics = {});
