#include "app/vollimitdlg.h"

#include "app/config.h"
#include "app/dialogtexts.h"
#include "controls/slider.h"
#include "globaldefinelib/volumesteps.h"
#include "link/command.h"
#include "model/sharedglobals.h"
#include "platform/dialogtemplate.h"
#include "platform/messages.h"
#include "platform/notify.h"
#include "platform/prompts.h"
#include "platform/textfit.h"

#include <QLabel>

namespace {

constexpr int FIRST_SLIDER = 608;

// Control ids per limit index: caption, trackbar, value label.
constexpr int ROW_LABEL_IDS[CVolLimitDlg::LIMIT_COUNT] = {600, 601, 604, 605, 602, 603, 606, 607};
constexpr int VALUE_LABEL_IDS[CVolLimitDlg::LIMIT_COUNT] = {616, 619, 618, 617, 620, 621, 622, 623};

// Rows from the top in limit order: music start and max, microphone start and max, effect
// start and max, each a caption, a trackbar and a value label; the direct pair is kept but
// never shown.
constexpr std::array<DlgItem, 3 * CVolLimitDlg::LIMIT_COUNT + 2> MakeItems()
{
    std::array<DlgItem, 3 * CVolLimitDlg::LIMIT_COUNT + 2> items{};
    std::size_t next = 0;
    for (int row = 0; row < CVolLimitDlg::LIMIT_COUNT; ++row) {
        const bool shown = row < 6;
        const int y = shown ? 13 + 19 * row : 128 + 12 * (row - 6);
        items[next++] = {ROW_LABEL_IDS[row], DlgKind::Static, "", shown ? 16 : 4, y,
                         shown ? 89 : 10,    shown ? 16 : 10, 0};
        items[next++] = {
            FIRST_SLIDER + row, DlgKind::TrackBar,      "", shown ? 108 : 16, y, shown ? 113 : 10,
            shown ? 13 : 10,    shown ? WS_TABSTOP : 0u};
        items[next++] = {VALUE_LABEL_IDS[row], DlgKind::Static, "", shown ? 241 : 28, y,
                         shown ? 28 : 10,      shown ? 13 : 10, 0};
    }
    items[next++] = {IDOK, DlgKind::DefPushButton, "OK", 69, 133, 50, 14, WS_TABSTOP};
    items[next++] = {IDCANCEL, DlgKind::PushButton, "Cancel", 159, 133, 50, 14, WS_TABSTOP};
    return items;
}
constexpr auto ITEMS = MakeItems();
constexpr DlgTemplate TEMPLATE = {278, 160, "Volume limit", "Arial", 9, ITEMS};

/// Caption of a visible row: the channel name and the row's word; Chinese joins them without
/// a blank except on the microphone rows, which name both microphones. Only the names are ever
/// shortened, each on its own: the row still names both microphones and says whether it is the
/// start or the maximum.
SNamedText RowCaption(int row, int language)
{
    const QString word =
        LangString(row % 2 ? TEXT_VOLLIMIT_MAX_WORD : TEXT_VOLLIMIT_START_WORD, language);
    const QString gap = language == UI_LANG_CHINESE ? QString() : QStringLiteral(" ");
    switch (row / 2) {
    case 0:
        return {{}, g_channelNames[TAB_MUSIC][language], gap + word};
    case 1:
        return {{},
                g_channelNames[TAB_MIC1][language],
                QStringLiteral("\\"),
                {{g_channelNames[TAB_MIC2][language], u' ' + word}}};
    default:
        return {{}, g_channelNames[TAB_EFFECT][language], gap + word};
    }
}

} // namespace

CVolLimitDlg::CVolLimitDlg(QWidget *parent)
    : CInitDialog(parent)
{
    CreateDialogFromTemplate(this, TEMPLATE, [](const DlgItem &item, QWidget *parent) -> QWidget * {
        if (item.kind == DlgKind::TrackBar)
            return new Slider(Qt::Horizontal, parent);
        return nullptr;
    });
    for (int i = 0; i < LIMIT_COUNT; ++i) {
        m_rowLabels[i] = static_cast<QLabel *>(GetDlgItem(this, ROW_LABEL_IDS[i]));
        m_sliders[i] = static_cast<Slider *>(GetDlgItem(this, FIRST_SLIDER + i));
        m_valueLabels[i] = static_cast<QLabel *>(GetDlgItem(this, VALUE_LABEL_IDS[i]));
        // Only a user's move notifies; the dialog's own moves of the partner do not.
        NotifyScrollFromSlider(m_sliders[i]);
    }
    OnButtonClicked(IDOK, [this] { done(IDOK); });
    OnButtonClicked(IDCANCEL, [this] { done(IDCANCEL); });
}

bool CVolLimitDlg::OnInitDialog()
{
    const int language = g_language;
    for (int row = 0; row < 6; ++row) {
        SetNamedText(m_rowLabels[row],
                     IsUiLanguage(language) ? RowCaption(row, language) : SNamedText());
        m_sliders[row]->setRange(0, VOL_STEP_MAX);
        m_sliders[row]->setValue(m_limits[row]);
        m_valueLabels[row]->setText(QString::number(m_limits[row]));
    }
    SetDlgItemText(this, IDOK, LangString(TEXT_VOLLIMIT_OK, language));
    SetDlgItemText(this, IDCANCEL, LangString(TEXT_VOLLIMIT_CANCEL, language));
    setWindowTitle(LangString(TEXT_VOLLIMIT_CAPTION, language));
    for (int row = 6; row < LIMIT_COUNT; ++row) {
        m_rowLabels[row]->hide();
        m_sliders[row]->hide();
        m_valueLabels[row]->hide();
    }
    if (g_routeLock) {
        for (int row = 0; row < 6; row += 2) {
            m_rowLabels[row]->setEnabled(false);
            m_sliders[row]->setEnabled(false);
            m_valueLabels[row]->setEnabled(false);
        }
    }
    return true;
}

LRESULT CVolLimitDlg::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_HSCROLL)
        OnHScroll(LOWORD(wParam), int(short(HIWORD(wParam))), ScrollControl(lParam));
    return 0;
}

void CVolLimitDlg::OnHScroll(unsigned, int, QWidget *scrollBar)
{
    const int row = GetDlgCtrlID(scrollBar) - FIRST_SLIDER;
    if (row < 0 || row >= LIMIT_COUNT)
        return;
    // Every code counts, the end of a move included: the trackbar's position, not the
    // notification's, which only thumb codes carry.
    const int pos = m_sliders[row]->sliderPosition();
    SetRow(row, pos);
    const int partner = row % 2 ? row - 1 : row + 1;
    const int partnerPos = m_sliders[partner]->sliderPosition();
    if (row % 2 == 0 ? pos > partnerPos : pos < partnerPos) {
        m_sliders[partner]->setValue(pos);
        SetRow(partner, m_sliders[partner]->sliderPosition());
    }
}

void CVolLimitDlg::SetRow(int row, int position)
{
    m_valueLabels[row]->setText(QString::number(position));
    m_limits[row] = position;
}
