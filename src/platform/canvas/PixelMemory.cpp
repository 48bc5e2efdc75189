#include "platform/canvas/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <utility>

namespace qv {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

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
std::uint8_t* mapHuge(std::size_t bytes, std::size_t& mapped) {
    mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage;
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

std::uint8_t* ScratchMemory::get(std::size_t bytes) {
    oversized_ = PixelMemory();
    if (bytes <= kept_.size() && kept_.data()) return kept_.data();
    auto fresh = PixelMemory::allocate(bytes);
    if (!fresh) return nullptr;
    if (bytes > kKeepLimit) {
        oversized_ = std::move(*fresh);
        return oversized_.data();
    }
    kept_ = std::move(*fresh);
    return kept_.data();
}

}  // namespace qv
