// The common shape of every frame builder: the frame under construction in CAudioData is
// filled, checksummed and handed over as a new CSendData.

#include "link/frame.h"
#include "link/senddata.h"
#include "model/audiodata.h"

#include <algorithm>
#include <utility>

// Must run after the payload length and the header fields of m_txFrame are set, since
// FrameChecksum is given both.
std::uint8_t CAudioData::ComputeFrameChecksum() const
{
    return FrameChecksum(m_txFrame, m_txPayloadLength);
}

// Lays the frame out as start, length, class and command in bytes 0..3, the payload from byte 4
// and the checksum in the last byte. It then moves the byte buffer into the send data, so each
// ComposeFrame must give m_pTxBytes a fresh buffer first.
CSendData *CAudioData::FinishFrame()
{
    std::uint8_t *bytes = m_pTxBytes.Data();
    bytes[0] = m_txFrame.start;
    bytes[1] = m_txFrame.length;
    bytes[2] = m_txFrame.frameClass;
    bytes[3] = m_txFrame.command;
    std::copy_n(m_txFrame.payload, m_txPayloadLength, bytes + 4);
    bytes[m_txLength - 1] = m_txFrame.checksum;
    m_pTxSendData->SetLength(m_txLength);
    m_pTxSendData->SetData(std::move(m_pTxBytes));
    return m_pTxSendData;
}

std::unique_ptr<CSendData> CAudioData::ComposeFrame(std::uint8_t frameClass, std::uint8_t command,
                                                    const CFramePayload &payload,
                                                    std::int32_t commandTag, std::int32_t noReply,
                                                    std::uint8_t start)
{
    auto frame = std::make_unique<CSendData>();
    // This is a non-owning pointer that FinishFrame writes through; the unique_ptr keeps
    // ownership.
    m_pTxSendData = frame.get();
    m_pTxSendData->SetCommandTag(commandTag);
    m_pTxSendData->SetNoReply(noReply);

    m_txPayloadLength = payload.Size();
    m_txLength = m_txPayloadLength + FRAME_OVERHEAD;
    m_pTxBytes = CFrameBytes(m_txLength);

    m_txFrame.start = start;
    m_txFrame.length = std::uint8_t(m_txLength);
    m_txFrame.frameClass = frameClass;
    m_txFrame.command = command;
    std::copy_n(payload.Data(), m_txPayloadLength, m_txFrame.payload);
    m_txFrame.checksum = ComputeFrameChecksum();
    FinishFrame();
    // The handle is the frame's one owner from here on.
    m_pTxSendData = nullptr;
    return frame;
}
