#include "link/senddata.h"

#include "link/frame.h"

#include <string.h>

bool IsPasswordFrame(std::uint8_t frameClass, std::uint8_t command)
{
    return (frameClass == FRAME_MCU && command == MCU_SET_PASSWORD)
           || (frameClass == FRAME_MCU_REPLY && command == MCU_PASSWORD_REPORT);
}

bool FrameCarriesPassword(const std::uint8_t *frame, int length)
{
    return frame != nullptr && length >= PASSWORD_OFFSET && IsPasswordFrame(frame[2], frame[3]);
}

CSendData::~CSendData()
{
    FreeFrame();
}

void CSendData::SetData(std::uint8_t *frame)
{
    if (frame != m_pFrame)
        FreeFrame();
    m_pFrame = frame;
}

void CSendData::FreeFrame()
{
    if (m_pFrame == nullptr)
        return;
    // The buffer may hold the device password; explicit_bzero is not optimised away.
    if (m_length > 0)
        explicit_bzero(m_pFrame, std::size_t(m_length));
    delete[] m_pFrame;
    m_pFrame = nullptr;
}
