#pragma once

// Renames the 16 scenes (the texts call them effects) in the current language: a slot
// button per scene, the chosen scene's name in an edit, and Modify, which writes the name to
// config.ini at once. The dialog stays open for further renames and always ends with IDCANCEL.

#include "app/initdialog.h"
#include "model/sceneimage.h"
#include "platform/colorref.h"

#include <array>

class CMFCButton;

class CModifyEffectNameDlg : public CInitDialog
{
    Q_OBJECT

public:
    static constexpr COLORREF SLOT_FACE_NORMAL = 0xF3F3F3;
    static constexpr COLORREF SLOT_FACE_SELECTED = 0xEAD999;

    explicit CModifyEffectNameDlg(QWidget *parent = nullptr);

    bool OnInitDialog() override;
    /// Chooses slot 0..15 (scene 1..16): colours it and shows its current name in the edit.
    void SelectSlot(int slot);
    /// Writes the edit's text as the chosen scene's name; the completion message follows a
    /// good save only.
    void OnBnClickedModify();
    void OnBnClickedExit();

    /// The chosen slot 0..15, or -1 before the first choice.
    int m_selectedSlot = -1;

protected:
    /// Enter and Esc move the focus to the dialog and press no button; Esc does not close.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetSlotLabel(int slot, const QString &name);

    std::array<CMFCButton *, SCENE_SLOT_COUNT> m_slots{};
};
