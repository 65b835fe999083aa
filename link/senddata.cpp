/*
 * Recognises the two frames that carry the device password by their class byte 2 and command byte
 * 3, so logs can redact them.
 */
#include "link/senddata.h"

#include "link/frame.h"

bool IsPasswordFrame(std::uint8_t frameClass, std::uint8_t command)
{
    return (frameClass == FRAME_MCU && command == MCU_SET_PASSWORD)
           || (frameClass == FRAME_MCU_REPLY && command == MCU_PASSWORD_REPORT);
}

bool FrameCarriesPassword(const std::uint8_t *frame, int length)
{
    // The null and length checks come first, so bytes 2 and 3 are read only from a frame at least
    // PASSWORD_OFFSET long.
    return frame != nullptr && length >= PASSWORD_OFFSET && IsPasswordFrame(frame[2], frame[3]);
}
