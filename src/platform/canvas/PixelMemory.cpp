#include "platform/canvas/PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace qv {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kPage = 4096;

void freeBlock(std::uint8_t* data, std::size_t mapped) {
    if (!data) return;
    if (mapped > 0) {
        munmap(data, mapped);
    } else {
        std::free(data);
    }
}

// A fresh anonymous mapping (zero-filled by the system) aligned to a huge page and marked
// for huge pages, so that it is faulted in a few 2 MB steps instead of thousands of 4 KB ones.
// A block that needs only a little of its last huge page (a room picture, 8.4 MB, needs a
// fifth of its fifth) ends at its last ordinary page instead: the huge page would make up to
// 2 MB resident that nothing uses, for as long as the picture is kept. A bigger remainder is
// a whole huge page, since faulting it in small pages costs more (a window-sized layer made
// every frame needs nearly all of its second).
std::uint8_t* mapHuge(std::size_t bytes, std::size_t& mapped) {
    const std::size_t remainder = bytes % kHugePage;
    mapped = remainder > 0 && remainder < kHugePage / 4 ? (bytes + kPage - 1) / kPage * kPage
                                                         : (bytes + kHugePage - 1) / kHugePage * kHugePage;
    const std::size_t span = mapped + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::uint8_t*>(raw);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head > 0) munmap(start, head);
    const std::size_t tail = span - head - mapped;
    if (tail > 0) munmap(start + head + mapped, tail);
#ifdef MADV_HUGEPAGE
    madvise(start + head, mapped, MADV_HUGEPAGE);
#endif
    return start + head;
}

}  // namespace

std::optional<PixelMemory> PixelMemory::allocate(std::size_t bytes) {
    PixelMemory m;
    m.size_ = bytes;
    if (bytes >= kHugePage) {
        m.data_ = mapHuge(bytes, m.mapped_);
    } else {
        m.data_ = static_cast<std::uint8_t*>(std::calloc(bytes > 0 ? bytes : 1, 1));
    }
    if (!m.data_) {
        m.mapped_ = 0;
        return std::nullopt;
    }
    return m;
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

PixelMemory::~PixelMemory() { release(); }

void PixelMemory::release() {
    freeBlock(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

std::shared_ptr<std::uint8_t> PixelMemory::share() && {
    const std::size_t mapped = mapped_;
    std::uint8_t* data = std::exchange(data_, nullptr);
    size_ = 0;
    mapped_ = 0;
    return std::shared_ptr<std::uint8_t>(data, [mapped](std::uint8_t* p) { freeBlock(p, mapped); });
}

}  // namespace qv

namespace qv {

namespace {
// The canvases' pool: a named cache of plain memory, bounded by its bytes.
ScratchPool canvasScratch;
}  // namespace

ScratchPool& ScratchPool::canvas() { return canvasScratch; }

ScratchPool::Lease ScratchPool::lease(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        auto best = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->size() >= bytes && (best == kept_.end() || it->size() < best->size())) best = it;
        }
        if (best != kept_.end()) {
            PixelMemory block = std::move(*best);
            kept_.erase(best);
            keptBytes_ -= block.size();
            return Lease(this, std::move(block));
        }
    }
    auto fresh = PixelMemory::allocate(bytes);
    if (!fresh) return Lease();
    return Lease(this, std::move(*fresh));
}

void ScratchPool::giveBack(PixelMemory block) {
    if (!block.data() || block.size() > keepBytes_) return;
    // Blocks let go are freed outside the lock.
    std::vector<PixelMemory> dropped;
    {
        std::lock_guard lock(mutex_);
        keptBytes_ += block.size();
        kept_.push_back(std::move(block));
        // The smallest go first: a big block serves any smaller lease, and big fresh blocks
        // are the ones slow to touch.
        while (keptBytes_ > keepBytes_) {
            auto smallest = std::min_element(kept_.begin(), kept_.end(), [](const PixelMemory& a, const PixelMemory& b) {
                return a.size() < b.size();
            });
            keptBytes_ -= smallest->size();
            dropped.push_back(std::move(*smallest));
            kept_.erase(smallest);
        }
    }
}

std::size_t ScratchPool::keptBytes() const {
    std::lock_guard lock(mutex_);
    return keptBytes_;
}

std::size_t ScratchPool::keptCount() const {
    std::lock_guard lock(mutex_);
    return kept_.size();
}

ScratchPool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), block_(std::move(other.block_)) {}

ScratchPool::Lease& ScratchPool::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        giveBack();
        pool_ = std::exchange(other.pool_, nullptr);
        block_ = std::move(other.block_);
    }
    return *this;
}

ScratchPool::Lease::~Lease() { giveBack(); }

void ScratchPool::Lease::giveBack() {
    if (pool_) pool_->giveBack(std::move(block_));
    pool_ = nullptr;
    block_ = PixelMemory();
}

}  // namespace qv
