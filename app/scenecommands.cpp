/*
 * Each command records its scene in the link's audio data, and starts the matching scene wait on
 * the link only while g_connected is set; otherwise only the audio data changes. ResetFactory
 * first empties the link's queue. UpdateFirmware closes the connection before starting the loader.
 */
#include "app/scenecommands.h"

#include "app/commandtexts.h"
#include "app/firmwareloader.h"
#include "link/v6dialoglink.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"
#include "platform/prompts.h"

bool SaveScene(CV6DialogLink &window, int scene)
{
    // The Save button's state is not trusted: the permission check is made again here for every
    // save.
    if (!SaveEnabledFor(scene, g_mode1To6Unlocked != 0)) {
        ShowCommandMessage(window.HostWidget(), ECommandMessage::ScenesLocked);
        return false;
    }
    window.AudioData().SetSaveScene(scene);
    if (g_connected)
        window.StartSceneWait(ESceneWait::Save);
    window.ActivateMainWindow();
    return true;
}

void LoadScene(CV6DialogLink &link, int scene)
{
    link.AudioData().SetLoadScene(scene);
    if (g_connected)
        link.StartSceneWait(ESceneWait::Load);
}

void ResetFactory(CV6DialogLink &window)
{
    MessageBoxRequest request;
    request.text = QStringLiteral("Load Effect From Factory Settings?");
    request.caption = QStringLiteral("Yes/No");
    request.type = MB_OKCANCEL;
    request.language = g_language;
    // The confirmation is asked first, so a reset confirmed while disconnected does nothing.
    if (MessageBox(window.HostWidget(), request) != IDOK || !g_connected)
        return;
    window.ClearQueue();
    g_selectedScene = 0;
    window.AudioData().SetLoadScene(0);
    window.SelectSceneEntry(0);
    window.StartSceneWait(ESceneWait::Factory);
}

void UpdateFirmware(CV6DialogLink &window, const QString &loaderPath)
{
    if (g_connected)
        window.OnCloseComConnect();
    if (StartFirmwareLoader(loaderPath) != ELoaderStart::Started)
        ShowCommandMessage(window.HostWidget(), ECommandMessage::LoaderMissing, loaderPath);
}
