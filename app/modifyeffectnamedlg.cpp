#include "app/modifyeffectnamedlg.h"

#include "app/config.h"
#include "app/dialogtexts.h"
#include "app/renamedlgbase.h"
#include "model/sharedglobals.h"
#include "platform/dialogtemplate.h"
#include "platform/mfcbutton.h"
#include "platform/prompts.h"
#include "platform/textfit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int ID_WARNING = 601;
constexpr int ID_PROMPT = 602;
constexpr int ID_NAME = 603;
constexpr int ID_FIRST_SLOT = 604;
constexpr int ID_MODIFY = 620;
constexpr int ID_EXIT = 621;

constexpr DlgItem SlotItem(int slot)
{
    return {ID_FIRST_SLOT + slot,
            DlgKind::PushButton,
            "",
            5 + 76 * (slot % 4),
            42 + 22 * (slot / 4),
            70,
            16,
            WS_TABSTOP};
}

constexpr DlgItem ITEMS[] = {
    {ID_WARNING, DlgKind::Static, "", 6, 6, 296, 13, SS_CENTER},
    {ID_PROMPT, DlgKind::Static, "", 5, 24, 110, 10, 0},
    {ID_NAME, DlgKind::Edit, "", 120, 21, 69, 14, ES_AUTOHSCROLL | WS_TABSTOP},
    SlotItem(0),
    SlotItem(1),
    SlotItem(2),
    SlotItem(3),
    SlotItem(4),
    SlotItem(5),
    SlotItem(6),
    SlotItem(7),
    SlotItem(8),
    SlotItem(9),
    SlotItem(10),
    SlotItem(11),
    SlotItem(12),
    SlotItem(13),
    SlotItem(14),
    SlotItem(15),
    {ID_MODIFY, DlgKind::PushButton, "", 81, 131, 65, 16, WS_TABSTOP},
    {ID_EXIT, DlgKind::PushButton, "", 161, 131, 65, 16, WS_TABSTOP},
};
constexpr DlgTemplate TEMPLATE = {309, 153, "Dialog", "Arial", 9, ITEMS};

/// Scenes 1 to 6 are the factory scenes that the permission guards.
constexpr int GUARDED_SLOTS = 6;

} // namespace

CModifyEffectNameDlg::CModifyEffectNameDlg(QWidget *parent)
    : CInitDialog(parent)
{
    CreateDialogFromTemplate(this, TEMPLATE, [](const DlgItem &item, QWidget *parent) -> QWidget * {
        const bool slot = item.id >= ID_FIRST_SLOT && item.id < ID_FIRST_SLOT + SCENE_SLOT_COUNT;
        return slot ? new CMFCButton(parent) : nullptr;
    });
    for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot) {
        m_slots[slot] = static_cast<CMFCButton *>(GetDlgItem(this, ID_FIRST_SLOT + slot));
        OnButtonClicked(ID_FIRST_SLOT + slot, [this, slot] { SelectSlot(slot); });
    }
    SetUpNameEdit(static_cast<QLineEdit *>(GetDlgItem(this, ID_NAME)));
    // Enter must press no button here; a button still takes Space, as any button does.
    SetNoDefaultButton();
    OnButtonClicked(ID_MODIFY, [this] { OnBnClickedModify(); });
    OnButtonClicked(ID_EXIT, [this] { OnBnClickedExit(); });
}

bool CModifyEffectNameDlg::OnInitDialog()
{
    m_selectedSlot = -1;
    SetUpWarningLine(static_cast<QLabel *>(GetDlgItem(this, ID_WARNING)));
    setWindowTitle(LangString(TEXT_SCENE_NAME_CAPTION, g_language));
    SetDlgItemText(this, ID_WARNING, LangString(TEXT_SCENE_NAME_WARNING, g_language));
    SetDlgItemText(this, ID_PROMPT, LangString(TEXT_SCENE_NAME_PROMPT, g_language));
    SetDlgItemText(this, ID_MODIFY, LangString(TEXT_DIALOG_OK, g_language));
    SetDlgItemText(this, ID_EXIT, LangString(TEXT_DIALOG_CANCEL, g_language));
    for (int slot = 0; slot < SCENE_SLOT_COUNT; ++slot) {
        // Not transparent and not themed, so that the face colour shows.
        m_slots[slot]->m_bTransparent = false;
        m_slots[slot]->m_bDontUseWinXPTheme = true;
        m_slots[slot]->SetFaceColor(SLOT_FACE_NORMAL);
        SetSlotLabel(slot, g_sceneNames[g_language][slot]);
        if (slot < GUARDED_SLOTS)
            m_slots[slot]->setEnabled(g_mode1To6Unlocked != 0);
    }
    return true;
}

void CModifyEffectNameDlg::SelectSlot(int slot)
{
    m_selectedSlot = slot;
    for (int k = 0; k < SCENE_SLOT_COUNT; ++k)
        m_slots[k]->SetFaceColor(k == slot ? SLOT_FACE_SELECTED : SLOT_FACE_NORMAL);
    SetDlgItemText(this, ID_NAME, g_sceneNames[g_language][slot]);
}

void CModifyEffectNameDlg::OnBnClickedModify()
{
    const QString name = GetDlgItemText(this, ID_NAME);
    const int slot = m_selectedSlot;
    // The writer reports a file it cannot load or save itself; the name then stays only in
    // the edit, so nothing claims a change that did not reach config.ini.
    if (slot >= 0) {
        if (!WriteConfigText(this, SceneNameKey(g_language, slot + 1).constData(), name))
            return;
        SetSlotLabel(slot, name);
        g_sceneNames[g_language][slot] = name;
    }
    MessageBox(this, {LangString(TEXT_SCENE_NAME_DONE, g_language),
                      LangString(TEXT_SCENE_NAME_DONE_CAPTION, g_language), MB_OK, 0, g_language});
}

void CModifyEffectNameDlg::OnBnClickedExit()
{
    done(IDCANCEL);
}

void CModifyEffectNameDlg::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    default:
        CInitDialog::keyPressEvent(event);
    }
}

void CModifyEffectNameDlg::SetSlotLabel(int slot, const QString &name)
{
    // The slot number stays whole; a name too long for the button is shortened. The face's
    // border and the pressed face's shift take a pixel each side.
    CMFCButton *button = m_slots[slot];
    const SFittedLine line =
        FitLine(font(), {QString::number(slot + 1) + u'-', name, {}}, button->size() - QSize(3, 3));
    button->setFont(line.font);
    // '&' in a name is shown, not taken as a mnemonic.
    button->setText(QString(line.text).replace(u'&', QStringLiteral("&&")));
}
