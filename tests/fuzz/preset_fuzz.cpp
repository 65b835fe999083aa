// Feeds arbitrary file bytes to the text preset reader, then writes the scene it left, under
// AddressSanitizer and UndefinedBehaviorSanitizer. The reader keeps a valid scene valid
// whatever the file holds, so the text written from its result reads back to itself.

#include "app/presettext.h"
#include "model/audiodata.h"
#include "model/sceneimage.h"
#include "model/sharedglobals.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static SSceneImage image = [] {
        FillDefaultEqFreqs();
        CAudioData model;
        model.LoadFactoryDefaults();
        SSceneImage factory;
        CopySceneImage(factory, g_sceneImage);
        return factory;
    }();
    QStringList lines;
    SplitTextLines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), lines);
    ParsePresetText(lines, image);

    // Once through the writer and reader, the text is a fixed point.
    const QString text = BuildPresetText(image);
    QStringList again;
    SplitTextLines(PresetTextToFileBytes(text), again);
    ParsePresetText(again, image);
    if (BuildPresetText(image) != text)
        std::abort();
    return 0;
}
