#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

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

// Big drawing scratch (the shadow mask and blur rows of a room-sized glow) shared by every
// thread that draws. Fresh memory of that size is slow to touch, so a block is leased for one
// drawing and given back to be used again; what it holds is left over from the last use. The
// pool keeps at most `keepBytes` of blocks given back, the smallest going first (a big block
// serves any smaller lease): a dozen drawing threads that each kept their own would hold tens
// of megabytes between drawings.
class ScratchPool {
public:
    // Enough for one room's glow and an interface layer's at once.
    static constexpr std::size_t kKeepBytes = std::size_t(16) << 20;

    // A block leased from the pool, given back when the lease goes.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();
        // Null when the memory could not be had.
        std::uint8_t* data() const { return block_.data(); }

    private:
        friend class ScratchPool;
        Lease(ScratchPool* pool, PixelMemory block) : pool_(pool), block_(std::move(block)) {}
        void giveBack();
        ScratchPool* pool_ = nullptr;
        PixelMemory block_;
    };

    explicit ScratchPool(std::size_t keepBytes = kKeepBytes) : keepBytes_(keepBytes) {}
    ScratchPool(const ScratchPool&) = delete;
    ScratchPool& operator=(const ScratchPool&) = delete;

    // The pool every canvas draws its big scratch from.
    static ScratchPool& canvas();

    // At least `bytes`: the smallest kept block that is large enough, or a fresh one.
    Lease lease(std::size_t bytes);

    std::size_t keptBytes() const;
    std::size_t keptCount() const;

private:
    void giveBack(PixelMemory block);

    const std::size_t keepBytes_;
    mutable std::mutex mutex_;
    std::vector<PixelMemory> kept_;  // least recently given back first, among equals the first to go
    std::size_t keptBytes_ = 0;
};

}  // namespace qv
