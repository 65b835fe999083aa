#pragma once

// The link object: the outgoing frame queue and the reply parser with its receive state.

#include "model/deviceframe.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CSendData;
struct SReplyPost;

/// Resends spent by the pump; one counter shared by every waiting frame. The reply parser
/// clears it on every bulk reply and on a few single replies.
extern std::atomic<std::uint8_t> g_retryCount;
/// -1 for a normal read-all, 0 while an all-scenes read runs.
extern std::atomic<int> g_exportAllMode;
/// The scene 1..16 whose blocks an all-scenes read is reading.
extern std::atomic<int> g_exportSceneSlot;
/// The device password as the processor last reported it; guarded by the image lock
/// (CSceneImageLock). Never written to disk or a log; wiped by CCommand::WipePassword.
extern std::uint8_t g_devicePassword[4];
/// 1 once g_devicePassword holds a report of the current connection.
extern std::atomic<int> g_devicePasswordValid;
/// The processor's delay lock, as its last delay-lock answer gave it.
extern std::atomic<int> g_delayLock;
/// 1 once the processor identified itself as the route-locked kind; never reset.
extern std::atomic<int> g_routeLock;

/// The outgoing queue: head = element 0. Owns its frames.
using CSendDataQueue = std::vector<std::unique_ptr<CSendData>>;

/// Queue and receive state shared by the user-interface thread (pump, batches, commands) and
/// the reader thread (the parser). Every operation holds the image lock (CSceneImageLock), which
/// also guards the scene image, so one handled reply (decode, ack, retry counter, scene copies) is
/// one unit to the other thread. A pointer from GetHead stays valid only while the caller
/// holds that lock.
class CCommand
{
public:
    static constexpr int RECEIVE_BUFFER_SIZE = 4096;

    CCommand();
    ~CCommand();
    CCommand(const CCommand &) = delete;
    CCommand &operator=(const CCommand &) = delete;

    /// Appends at the tail and takes ownership; returns the new element's index.
    int AddSendData(std::unique_ptr<CSendData> data);
    CSendData *GetHead();
    int GetQueueCount();
    /// Deletes the head (if any), then ResetReceive in every case.
    void AckHead();
    /// Deletes the head, leaving the receive state alone; on an empty queue ResetChunkBuffer.
    void PopHead();
    /// Deletes every queued frame from head to tail, then ResetReceive.
    void ClearQueue();

    /// Forgets the frame being assembled and fills both buffers with spaces.
    void ResetReceive();
    /// Forgets the held bytes; the buffers keep their contents.
    void ResetChunkBuffer();
    /// Fills both buffers with spaces, leaving the counts, and wipes every copy of the device
    /// password the link holds (the disconnect calls it).
    void ResetAll();
    /// Zeroes the last received frame and g_devicePassword, clears g_devicePasswordValid.
    void WipePassword();

    /// Low 8 bits of the sum of the last received frame's length, class, command and payload.
    std::uint8_t ComputeChecksum();
    /// Sets the head's send-pending flag so the pump writes it again, marked as a rewrite the
    /// parser asked for; nothing on an empty queue.
    void MarkHeadForResend();

    /// Feeds one chunk from the port (0..1024 bytes; longer ones are taken in pieces). A reply
    /// is decoded into g_sceneImage and the link's globals once its last byte is held; it
    /// removes the head frame only when it answers that frame's request, and bytes behind it
    /// in the same chunk go with the receive state. WM_DEVICE_SYNCED, WM_ALL_SCENES_READ,
    /// WM_DEVICE_USAGE and WM_MUSIC_SOURCE are posted to the main window after the lock is
    /// released. Always returns 0.
    int ParseReceived(const std::uint8_t *chunk, int length);

private:
    void TakeFrames(SReplyPost &post);
    bool AnswersHead(const std::uint8_t *b) const;
    void FinishReply(const std::uint8_t *b);
    void RejectFrame();
    void DropToNextStart();
    void FillBuffers();

    // All members below are guarded by the image lock (CSceneImageLock). The buffers are
    // allocations of their own so that a sanitizer sees any write past their end.
    std::unique_ptr<std::uint8_t[]> m_receiveBuf =
        std::make_unique<std::uint8_t[]>(RECEIVE_BUFFER_SIZE);
    std::unique_ptr<std::uint8_t[]> m_chunkBuf =
        std::make_unique<std::uint8_t[]>(RECEIVE_BUFFER_SIZE);
    CSendDataQueue m_queue;
    int m_heldCount = 0;
    int m_payloadLength = 0;
    SDeviceFrame m_frame{};
};
