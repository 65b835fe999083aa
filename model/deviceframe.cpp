/*
 * Owns one frame's bytes and zeroes them with explicit_bzero before any release. The destructor
 * and the move assignment both wipe first. A moved-from object keeps no buffer and size 0, so its
 * own later wipe does nothing.
 */
#include "model/deviceframe.h"

#include <algorithm>
#include <utility>

#include <string.h>

// A size of zero or less gives no buffer and a size of 0.
CFrameBytes::CFrameBytes(int size)
    : m_bytes(size > 0 ? std::make_unique<std::uint8_t[]>(std::size_t(size)) : nullptr)
    , m_size(size > 0 ? size : 0)
{
}

CFrameBytes::CFrameBytes(std::span<const std::uint8_t> bytes)
    : CFrameBytes(int(bytes.size()))
{
    std::copy(bytes.begin(), bytes.end(), m_bytes.get());
}

CFrameBytes::~CFrameBytes()
{
    Wipe();
}

CFrameBytes::CFrameBytes(CFrameBytes &&other) noexcept
    : m_bytes(std::move(other.m_bytes))
    , m_size(std::exchange(other.m_size, 0))
{
}

CFrameBytes &CFrameBytes::operator=(CFrameBytes &&other) noexcept
{
    if (this != &other) {
        // The current bytes are wiped before the assignment below frees them through the
        // unique_ptr; without this they would reach freed memory intact.
        Wipe();
        m_bytes = std::move(other.m_bytes);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void CFrameBytes::Wipe()
{
    // explicit_bzero is never optimised away, unlike a fill of memory about to be freed.
    if (m_bytes)
        explicit_bzero(m_bytes.get(), std::size_t(m_size));
}
