// The main window's commands that open the auxiliary dialogs: volume limits, the device
// password change, the factory-settings permission and the renames of channels, scenes and
// the window title.

#include "app/adminpassworddlg.h"
#include "app/config.h"
#include "app/dialogtexts.h"
#include "app/modifychnamedlg.h"
#include "app/modifyeffectnamedlg.h"
#include "app/modifytitlenamedlg.h"
#include "app/passworddlgbase.h"
#include "app/removemode1to6passworddlg.h"
#include "app/setpassworddlg.h"
#include "app/v6dialog.h"
#include "app/vollimitdlg.h"
#include "controls/slider.h"
#include "globaldefinelib/volumesteps.h"
#include "link/v6dialoglink.h"
#include "model/audiodata.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

/// The strip's maximum limit in steps, as a fader range can take it.
int StripMaximum(const int *volLimits, int strip)
{
    return std::clamp(volLimits[MASTER_VOLUMES[StripMaster(strip)].limitStart + 1], 0,
                      VOL_STEP_MAX);
}

} // namespace

void CV6Dialog::OnVolumeLimit()
{
    CVolLimitDlg dialog;
    std::copy(std::begin(m_volLimits), std::end(m_volLimits), dialog.m_limits.begin());
    if (RunModalDialog(&dialog) != IDOK)
        return;
    std::copy(dialog.m_limits.begin(), dialog.m_limits.end(), std::begin(m_volLimits));

    int codes[VOLUME_LIMIT_COUNT];
    for (int i = 0; i < VOLUME_LIMIT_COUNT; ++i)
        codes[i] = VolStepToDevice(*MASTER_VOLUMES[LimitMaster(i)].steps, m_volLimits[i]);

    // A fader in level mode holds a level 0..1000, not a step: it keeps its position and range.
    // Every fader is sent again when connected, so the processor hears the lowered ones.
    for (int strip = 0; strip < MASTER_STRIP_COUNT; ++strip) {
        const int maximum = StripMaximum(m_volLimits, strip);
        if (!StripInLevelMode(strip) && m_sliders[strip]->value() > maximum) {
            m_sliders[strip]->setValue(maximum);
            m_sliderValues[strip]->setText(QString::number(maximum));
        }
        if (g_connected)
            ApplyStripVolume(strip, 1);
    }
    for (int strip = 0; strip < MASTER_STRIP_COUNT; ++strip) {
        if (!StripInLevelMode(strip))
            m_sliders[strip]->setRange(0, StripMaximum(m_volLimits, strip));
    }
    if (g_connected)
        m_pAudioData->SetVolumeLimits(codes[0], codes[1], codes[2], codes[3], codes[4], codes[5],
                                      codes[6], codes[7]);
    // One message is enough when config.ini cannot be written: stop at the first failure.
    for (int i = 0; i < VOLUME_LIMIT_COUNT; ++i) {
        if (!WriteConfigInt(this, VOLUME_LIMIT_KEYS[i], m_volLimits[i]))
            break;
    }
}

void CV6Dialog::OnChangePassword()
{
    CAdminPasswordDlg admin(ReadConfigText(CONFIG_KEY_ADMIN_PASSWORD_HASH, {}));
    if (RunModalDialog(&admin) != IDOK)
        return;
    CSetPasswordDlg password;
    if (RunModalDialog(&password) != IDOK)
        return;
    const auto &b = password.m_password;
    if (g_connected)
        m_pAudioData->SetPassword(b[0], b[1], b[2], b[3]);
    else
        ShowTip(this, LangString(TEXT_PASSWORD_NOT_SENT, g_language));
    password.WipePassword();
}

void CV6Dialog::OnFactoryPermission()
{
    // An empty setting counts as none: the code the tool shipped with.
    QString hash = ReadConfigText(CONFIG_KEY_FACTORY_CODE_HASH, {});
    if (hash.trimmed().isEmpty())
        hash = QString::fromLatin1(DEFAULT_FACTORY_CODE_HASH);
    CRemoveMode1To6PasswordDlg dialog(hash);
    if (RunModalDialog(&dialog) == IDOK)
        UpdateSaveButton();
}

void CV6Dialog::OnChangeEffectName()
{
    CModifyEffectNameDlg dialog;
    if (RunModalDialog(&dialog) == IDCANCEL && g_mode1To6Unlocked)
        UpdateSaveButton();
}

void CV6Dialog::OnRenameChannel(int tab)
{
    CModifyCHNameDlg dialog;
    if (RunModalDialog(&dialog) != IDOK)
        return;
    // The name changes in memory only once config.ini holds it; the writer reports a failure.
    if (WriteConfigText(this, ChannelNameKey(tab, g_language).constData(), dialog.m_name))
        g_channelNames[tab][g_language] = dialog.m_name;
}

void CV6Dialog::OnRenameTitle()
{
    CModifyTitleNameDlg dialog;
    if (RunModalDialog(&dialog) != IDOK)
        return;
    if (WriteConfigText(this, TitleNameKey(g_language).constData(), dialog.m_name))
        g_titleNames[g_language] = dialog.m_name;
}

void CV6Dialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The window manager owns the title bar, so a double click on the window's own background
    // renames the title instead of one on the caption.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
        OnRenameTitle();
        event->accept();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}
