// The scene commands of the main window: the scene selector, Save, Load, Reset Factory and the
// firmware update. The work is done on the link half (scenecommands); these members pass what
// the window's controls show.

#include "app/config.h"
#include "app/firmwareloader.h"
#include "app/scenecommands.h"
#include "app/v6dialog.h"
#include "model/sharedglobals.h"
#include "platform/combobox.h"

void CV6Dialog::OnCbnSelchangeSceneCombo()
{
    m_curScene = m_comboScene->currentIndex() + 1;
    g_selectedScene = m_curScene;
    UpdateSaveButton();
}

void CV6Dialog::OnBnClickedSave()
{
    SaveScene(*this, m_comboScene->currentIndex() + 1);
}

void CV6Dialog::OnBnClickedLoad()
{
    LoadScene(*this, m_comboScene->currentIndex() + 1);
}

void CV6Dialog::OnResetFactory()
{
    ResetFactory(*this);
}

void CV6Dialog::OnDspUpdate()
{
    UpdateFirmware(*this, ReadConfigText(CONFIG_KEY_FIRMWARE_LOADER, DefaultFirmwareLoaderPath()));
}
