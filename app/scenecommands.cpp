#include "app/scenecommands.h"

#include "app/commandtexts.h"
#include "app/firmwareloader.h"
#include "link/v6dialoglink.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"

bool SaveScene(CV6DialogLink &link, CWindowSteps &window, int scene, QWidget *parent)
{
    if (!SaveEnabledFor(scene, g_mode1To6Unlocked != 0)) {
        ShowCommandMessage(parent, ECommandMessage::ScenesLocked);
        return false;
    }
    link.AudioData().SetSaveScene(scene);
    if (g_connected)
        link.StartSceneWait(ESceneWait::Save);
    window.ActivateMainWindow();
    return true;
}

void LoadScene(CV6DialogLink &link, int scene)
{
    link.AudioData().SetLoadScene(scene);
    if (g_connected)
        link.StartSceneWait(ESceneWait::Load);
}

void ResetFactory(CV6DialogLink &link, CWindowSteps &window, QWidget *parent)
{
    MessageBoxRequest request;
    request.text = QStringLiteral("Load Effect From Factory Settings?");
    request.caption = QStringLiteral("Yes/No");
    request.type = MB_OKCANCEL;
    request.language = g_language;
    if (MessageBox(parent, request) != IDOK || !g_connected)
        return;
    link.ClearQueue();
    g_selectedScene = 0;
    link.AudioData().SetLoadScene(0);
    window.SelectSceneEntry(0);
    link.StartSceneWait(ESceneWait::Factory);
}

void UpdateFirmware(CV6DialogLink &link, const QString &loaderPath, QWidget *parent)
{
    if (g_connected)
        link.OnCloseComConnect();
    if (StartFirmwareLoader(loaderPath) != ELoaderStart::Started)
        ShowCommandMessage(parent, ECommandMessage::LoaderMissing, loaderPath);
}
