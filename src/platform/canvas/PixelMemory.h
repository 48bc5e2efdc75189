#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace qv {

// Zeroed memory for pictures and drawing scratch. A room picture is several megabytes, and
// touching that much fresh memory page by page costs more than drawing it; big blocks are
// therefore asked for on huge pages, where the system offers them.
class PixelMemory {
public:
    PixelMemory() = default;
    // None when the memory cannot be had.
    static std::optional<PixelMemory> allocate(std::size_t bytes);

    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;
    ~PixelMemory();

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Gives the block to a shared owner that frees it with the last reference.
    std::shared_ptr<std::uint8_t> share() &&;

private:
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // bytes mapped for a huge-page block; 0 for an ordinary one
};

}  // namespace qv

namespace qv {

// Memory one thread keeps from drawing to drawing, grown as needed; what it holds is left
// over from the last use. Blocks beyond a limit are not kept, so a rare giant picture does
// not pin its scratch for the life of the thread.
class ScratchMemory {
public:
    // At least `bytes`, or null when the memory cannot be had. Valid until the next call.
    std::uint8_t* get(std::size_t bytes);

private:
    static constexpr std::size_t kKeepLimit = std::size_t(64) << 20;
    PixelMemory kept_;
    PixelMemory oversized_;
};

}  // namespace qv
