/*
 * Base class of the channel pages. It builds the widgets from the page's template, turns control
 * notifications into OnCommand, OnHScroll and OnVScroll calls, and routes those to the registered
 * slider rows, EQ strips and crossover. Create must run once after the components are registered:
 * its control factory consults the crossover, and it calls OnInitDialog only after every control
 * exists. It also stops Enter and Escape at the page and paints an optional background.
 */
#include "pages/pagedialog.h"

#include "controls/customerdrawstatic.h"
#include "controls/doublelabel.h"
#include "controls/numedit.h"
#include "controls/numspin.h"
#include "controls/picturebutton.h"
#include "controls/slider.h"
#include "controls/xpbutton.h"
#include "pages/crossovergroup.h"
#include "pages/eqcolumnstrip.h"
#include "pages/pagetexts.h"
#include "platform/mfcbutton.h"
#include "platform/notify.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

CPageDialog::CPageDialog(CAudioData *model, std::span<const int> doubleLabels,
                         std::span<const int> customStatics)
    : m_pAudioData(model)
    , m_doubleLabels(doubleLabels)
    , m_customStatics(customStatics)
{
}

// The channel lambda reads m_channel at each call, so components always see the channel the page
// shows now.
SPageContext CPageDialog::Context()
{
    return {this, m_pAudioData, [this] { return m_channel; }};
}

void CPageDialog::Create(QWidget *parent)
{
    // Explicitly hidden before it gets its parent: a visible parent must not show it.
    setVisible(false);
    setParent(parent);
    const DlgTemplate &dialogTemplate = Template();
    // When a crossover is registered, it gets the first chance to create each item. Anything it
    // declines goes to CreatePageControl.
    CreateDialogFromTemplate(this, dialogTemplate, [this](const DlgItem &item, QWidget *p) {
        if (m_crossover != nullptr) {
            if (QWidget *edit = CreateXoverControl(item, p))
                return edit;
        }
        return CreatePageControl(item, p, m_doubleLabels, m_customStatics);
    });
    // Every created control gets the page's key filter. Check boxes, radio buttons and combos are
    // also hooked up to send their notifications.
    for (const DlgItem &item : dialogTemplate.items) {
        QWidget *control = GetDlgItem(this, item.id);
        if (control == nullptr)
            continue;
        control->installEventFilter(this);
        if (item.kind == DlgKind::RadioButton || item.kind == DlgKind::CheckBox)
            NotifyClickFromButton(static_cast<QAbstractButton *>(control));
        else if (item.kind == DlgKind::ComboBox)
            NotifySelChangeFromCombo(static_cast<QComboBox *>(control));
    }
    installEventFilter(this);
    // This is called last, so the page's setup finds every control of the template.
    OnInitDialog();
}

LRESULT CPageDialog::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        // The low word of wParam carries the control id and the high word the notification code.
        OnCommand(int(LOWORD(wParam)), HIWORD(wParam));
        return 0;
    case WM_HSCROLL:
        // The high word is read as a signed short, so a negative scroll position keeps its sign.
        OnHScroll(LOWORD(wParam), int(short(HIWORD(wParam))), ScrollControl(lParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(ScrollControl(lParam));
        return 0;
    default:
        return 0;
    }
}

void CPageDialog::OnCommand(int, unsigned) {}
void CPageDialog::OnHScroll(unsigned, int, QWidget *scrollBar)
{
    // The slider rows get the first chance at the scroll; the crossover gets it only if no row
    // claimed the control.
    if (!m_rows.OnHScroll(scrollBar) && m_crossover != nullptr)
        m_crossover->OnHScroll(scrollBar);
}

void CPageDialog::OnVScroll(QWidget *scrollBar)
{
    // The first strip that claims the scroll bar ends the search.
    for (CEqColumnStrip *strip : m_eqStrips) {
        if (strip->OnVScroll(scrollBar))
            return;
    }
}

void CPageDialog::ShowRowCaptions(int firstId)
{
    // Four consecutive ids from firstId, each given its row caption in the current language.
    for (int i = 0; i < 4; ++i)
        SetDlgItemText(this, firstId + i, LangString(EQ_ROW_CAPTIONS[i]));
}

bool CPageDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // The page takes the focus, so a box being edited commits; the key goes no
            // further, so no parent closes or presses a default button.
            if (m_crossover != nullptr)
                m_crossover->OnEnterOrEscape(QApplication::focusWidget());
            // The page takes the focus, and returning true stops the key here.
            setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CPageDialog::paintEvent(QPaintEvent *)
{
    OnPaint();
}

void CPageDialog::OnPaint()
{
    // Without a background flag, nothing is painted, and the area underneath shows through.
    if (!m_hasBackground)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(PAGE_BACKGROUND));
}

// Maps a template item to its widget, using the style bits to choose orientation, ticks and button
// kind.
QWidget *CreatePageControl(const DlgItem &item, QWidget *parent, std::span<const int> doubleLabels,
                           std::span<const int> customStatics)
{
    switch (item.kind) {
    case DlgKind::Edit: {
        auto *edit = new CNumEdit(parent);
        edit->setAlignment(((item.style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft)
                           | Qt::AlignVCenter);
        return edit;
    }
    case DlgKind::UpDown:
        return new CNumSpin(parent);
    case DlgKind::TrackBar: {
        auto *slider = new Slider((item.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        slider->setTickPosition((item.style & TBS_NOTICKS) ? QSlider::NoTicks
                                                           : QSlider::TicksBothSides);
        slider->setFocusPolicy(Qt::StrongFocus);
        NotifyScrollFromSlider(slider);
        return slider;
    }
    case DlgKind::PushButton:
        if (item.style & BS_BITMAP)
            return new CPictureButton(parent);
        return new CMFCButton(parent);
    case DlgKind::Custom:
        return new CXPButton(parent);
    case DlgKind::Static:
        // Double labels are checked before custom statics, so an id listed in both becomes a
        // DoubleLabel.
        if (std::find(doubleLabels.begin(), doubleLabels.end(), item.id) != doubleLabels.end())
            return new DoubleLabel(parent);
        if (std::find(customStatics.begin(), customStatics.end(), item.id) != customStatics.end()) {
            auto *label = new CCustomerDrawStatic(parent);
            if (item.style & WS_BORDER)
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
            return label;
        }
        // Statics in neither list, and other kinds, get no page-specific control here.
        return nullptr;
    default:
        return nullptr;
    }
}
