// Feeds arbitrary bytes to the reply parser in arbitrary chunks, with an arbitrary request
// waiting at the head of the queue and either read mode, under AddressSanitizer and
// UndefinedBehaviorSanitizer.
//
// Input layout: byte 0 picks the waiting request, byte 1 the read mode and scene, then runs
// of [chunk length byte][chunk bytes].

#include "link/command.h"
#include "link/senddata.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct SWaiting
{
    std::uint8_t bytes[9];
    int length;
    int tag;
    int noReply;
};

// One request of each matching rule, and one frame that waits for nothing.
constexpr SWaiting WAITING[] = {
    {{0xA5, 0x06, 0xF5, 0x0A, 0x09, 0x0E}, 6, BT_CONNECT_DEVICE, 0},
    {{0xA5, 0x06, 0xF5, 0x60, 0x08, 0x63}, 6, BT_SAVE_SCENE_FILE_ALL, 0},
    {{0xA5, 0x06, 0xF9, 0x03, 0x06, 0x08}, 6, BT_LINK_STATUS, 0},
    {{0xA5, 0x06, 0xF9, 0xAA, 0xFF, 0xA8}, 6, BT_LINK_STATUS, 0},
    {{0xA5, 0x06, 0xF9, 0xB9, 0x00, 0xB8}, 6, BT_CONNECT_DEVICE, 0},
    {{0xA5, 0x09, 0xF9, 0xB1, 1, 2, 3, 4, 0xBD}, 9, BT_NORMAL, 0},
    {{0xA5, 0x06, 0xF9, 0x55, 0x02, 0x56}, 6, BT_NORMAL, 1},
};

std::unique_ptr<CSendData> MakeWaiting(const SWaiting &w)
{
    auto data = std::make_unique<CSendData>();
    data->SetData(CFrameBytes(std::span(w.bytes, std::size_t(w.length))));
    data->SetLength(w.length);
    data->SetCommandTag(w.tag);
    data->SetNoReply(w.noReply);
    return data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    CCommand command;
    const std::size_t waiting = data[0] % (std::size(WAITING) + 1);
    if (waiting < std::size(WAITING))
        command.AddSendData(MakeWaiting(WAITING[waiting]));
    g_exportAllMode = (data[1] & 0x80) ? 0 : -1;
    g_exportSceneSlot = data[1] & 0x1F;

    std::size_t at = 2;
    while (at < size) {
        // Chunk lengths 0..1020 in steps of 4 cover the reader's reads of up to 1024 bytes.
        const std::size_t want = std::size_t(data[at++]) * 4;
        const std::size_t length = std::min(want, size - at);
        command.ParseReceived(data + at, int(length));
        at += length;
    }
    command.ClearQueue();
    return 0;
}
