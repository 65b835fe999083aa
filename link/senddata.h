#pragma once

// One frame waiting in the outgoing queue: its bytes plus what the send pump needs to write
// it, wait for its answer and resend it.

#include "model/deviceframe.h"

#include <cstdint>
#include <utility>

/// Purpose of a queued frame; the pump decides by it whether the frame waits for a reply.
enum ECommandTag : std::int32_t {
    BT_NORMAL = 176,
    BT_CONNECT_DEVICE = 177,
    BT_LINK_INCH = 178,
    BT_LINK_OUTCH = 179,
    BT_LOAD_SCENE_DEVICE = 180,
    BT_LOAD_SCENE_FILE = 181,
    BT_EQRESET_INCH = 182,
    BT_EQRESET_OUTCH = 183,
    BT_LINK_STATUS = 184,
    BT_SAVE_SCENE_DEVICE = 185,
    BT_EQBYPASS_INCH = 186,
    BT_EQBYPASS_OUTCH = 187,
    BT_CONNECT_DEVICE_EQ = 188,
    BT_SAVE_SCENE_FILE_ALL = 189,
    BT_LOAD_SCENE_FILE_ALL = 190,
};

constexpr std::int32_t BT_FIRST = BT_NORMAL;
constexpr std::int32_t BT_LAST = BT_LOAD_SCENE_FILE_ALL;

/// Frame offsets of the four device password bytes in the set-password frame (F9 B1) and in
/// the processor's password report (FA B0).
constexpr int PASSWORD_OFFSET = 4;
constexpr int PASSWORD_LENGTH = 4;

/// True for the frames that carry the device password: the tool's F9 B1 and the processor's
/// FA B0. A trace or log shows their password bytes redacted.
bool IsPasswordFrame(std::uint8_t frameClass, std::uint8_t command);
/// IsPasswordFrame of a frame's bytes; false when fewer than four bytes are given.
bool FrameCarriesPassword(const std::uint8_t *frame, int length);

// A queued outgoing frame. Owns its bytes from SetData on; they are wiped when it goes, so a
// password frame leaves nothing behind in freed memory.
class CSendData
{
public:
    CSendData() = default;
    CSendData(const CSendData &) = delete;
    CSendData &operator=(const CSendData &) = delete;

    std::uint8_t *GetData() const { return m_pFrame.Data(); }
    /// Takes over `frame`, as long as SetLength says; bytes held before are wiped.
    void SetData(CFrameBytes frame) { m_pFrame = std::move(frame); }
    std::int32_t GetLength() const { return m_length; }
    void SetLength(std::int32_t length) { m_length = length; }
    std::int32_t GetWaitTicks() const { return m_waitTicks; }
    void SetWaitTicks(std::int32_t ticks) { m_waitTicks = ticks; }
    std::int32_t GetSendPending() const { return m_sendPending; }
    void SetSendPending(std::int32_t pending) { m_sendPending = pending; }
    std::int32_t GetSequence() const { return m_sequence; }
    void SetSequence(std::int32_t sequence) { m_sequence = sequence; }
    std::int32_t GetNoReply() const { return m_noReply; }
    void SetNoReply(std::int32_t noReply) { m_noReply = noReply; }
    std::int32_t GetCommandTag() const { return m_commandTag; }
    void SetCommandTag(std::int32_t tag) { m_commandTag = tag; }
    bool GetRewriteAsked() const { return m_rewriteAsked; }
    void SetRewriteAsked(bool asked) { m_rewriteAsked = asked; }

private:
    CFrameBytes m_pFrame; // m_length bytes
    std::int32_t m_length = 0;
    std::int32_t m_waitTicks = 0;   // pump actions spent waiting for the answer
    std::int32_t m_sendPending = 1; // 1: written at the pump's next action
    std::int32_t m_sequence = 0;    // position within its command batch
    std::int32_t m_noReply = 0;     // 1: expects no answer (honoured for BT_NORMAL)
    std::int32_t m_commandTag = BT_NORMAL;
    bool m_rewriteAsked = false; // the parser set send-pending after an answer failed its checksum
};
