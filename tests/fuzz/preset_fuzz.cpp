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
#include <cstring>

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
    // The last scene whose text was checked: most inputs change nothing, and writing and
    // reading a whole 13 KB preset is what makes a run slow.
    static SSceneImage checked = [] {
        SSceneImage none;
        std::memset(&none, 0, sizeof none);
        return none;
    }();
    QStringList lines;
    SplitTextLines(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), lines);
    ParsePresetText(lines, image);
    if (std::memcmp(&image, &checked, sizeof image) == 0)
        return 0;

    // Once through the writer and reader, the text is a fixed point.
    const QString text = BuildPresetText(image);
    QStringList again;
    SplitTextLines(PresetTextToFileBytes(text), again);
    ParsePresetText(again, image);
    if (BuildPresetText(image) != text)
        std::abort();
    std::memcpy(&checked, &image, sizeof image);
    return 0;
}
