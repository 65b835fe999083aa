// sim/firmware.h
#pragma once

#include "sim/framecodec.h"
#include "sim/processorstate.h"

#include <cstdint>
#include <span>

namespace sim {

// The processor's answer logic: takes one complete, checksummed frame from the tool, applies
// writes and commands to the state and returns the reply bytes (empty when the processor stays
// silent). Knows nothing of ports or timing, so it can be driven frame by frame.
class Firmware
{
public:
    explicit Firmware(ProcessorState state = {})
        : m_state(std::move(state))
    {
    }

    ProcessorState &State() { return m_state; }
    const ProcessorState &State() const { return m_state; }

    /// Reply to `frame`, a whole frame including start byte and checksum. A frame the
    /// processor does not know, or whose payload is too short for its block, changes nothing
    /// and gets no reply.
    Bytes Handle(std::span<const uint8_t> frame);

    /// The report the processor sends when its music source changes: FA 55 source.
    Bytes MusicSourceReport() const;

private:
    Bytes HandleRead(uint8_t command, std::span<const uint8_t> payload);
    bool HandleWrite(uint8_t command, std::span<const uint8_t> payload);
    Bytes HandleMcu(uint8_t command, std::span<const uint8_t> payload);

    ProcessorState m_state;
};

} // namespace sim
