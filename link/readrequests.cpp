/*
 * Collects one read request per block from CAudioData's builders, in a fixed order. The kind only
 * removes queries: the volume limit and the version outside SceneRead, and the scene number and
 * identify outside Full.
 */
#include "link/readrequests.h"

#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"

std::vector<std::unique_ptr<CSendData>> BuildReadAllRequests(CAudioData &data, EReadAllKind kind)
{
    std::vector<std::unique_ptr<CSendData>> requests;
    // Every builder's result is stored, null or not, so the length depends only on the kind: 47,
    // 45 or 43.
    const auto add = [&requests](std::unique_ptr<CSendData> frame) {
        requests.push_back(std::move(frame));
    };

    add(data.BuildReadVBassFrame());
    add(data.BuildReadVocFrame());
    add(data.BuildReadFbcFrame(DEV_CH_MIC_FBC));
    if (kind != EReadAllKind::SceneRead)
        add(data.BuildQueryVolumeLimitFrame());
    if (kind == EReadAllKind::Full) {
        add(data.BuildQuerySceneNumberFrame());
        add(data.BuildIdentifyFrame());
    }
    for (const int code : {DEV_CH_MUSIC_L, DEV_CH_MIC1, DEV_CH_MIC2, DEV_CH_EFFECT})
        add(data.BuildReadMasterVolumeFrame(code));
    for (const int code : {DEV_CH_MUSIC_L, DEV_CH_MIC1, DEV_CH_MIC2}) {
        add(data.BuildReadInputEqFrame(code));
        add(data.BuildReadInputDrcFrame(code));
        add(data.BuildReadNoiseGateFrame(code));
    }
    add(data.BuildReadEffectEqFrame());
    add(data.BuildReadEffectParamsFrame());
    add(data.BuildReadEffectVolumeFrame());
    for (const int code : {DEV_CH_OUT_L, DEV_CH_OUT_R, DEV_CH_SUB}) {
        add(data.BuildReadOutputEqFrame(code));
        add(data.BuildReadOutputPhaseFrame(code));
        add(data.BuildReadOutputVolumeFrame(code));
        add(data.BuildReadOutputDelayFrame(code));
        add(data.BuildReadOutputDrcFrame(code));
        add(data.BuildReadHighPassFrame(code));
        add(data.BuildReadLowPassFrame(code));
    }
    // Of the OTG outputs, only the left EQ is read; its bulk reply size comes from the
    // DEV_CH_OTG_L row.
    add(data.BuildReadOutputEqFrame(DEV_CH_OTG_L));
    add(data.BuildReadInputMixFrame());
    if (kind != EReadAllKind::SceneRead)
        add(data.BuildMcuQueryFrame(MCU_VERSION));
    // The output mixer must stay last, after the version query, because its answer completes the
    // read.
    add(data.BuildReadOutputMixFrame());
    return requests;
}
