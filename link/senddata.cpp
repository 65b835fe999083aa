#include "link/senddata.h"

#include "model/deviceframe.h"

#include <string.h>

namespace {

constexpr std::uint8_t CMD_PASSWORD_REPORT = 0xB0;
constexpr std::uint8_t CMD_SET_PASSWORD = 0xB1;

} // namespace

bool FrameCarriesPassword(const std::uint8_t *frame, int length)
{
    if (frame == nullptr || length < PASSWORD_OFFSET)
        return false;
    return (frame[2] == FRAME_MCU && frame[3] == CMD_SET_PASSWORD)
           || (frame[2] == FRAME_MCU_REPLY && frame[3] == CMD_PASSWORD_REPORT);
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
