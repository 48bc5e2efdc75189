#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/canvas/Color.h"
#include "platform/ui/LayoutGeometry.h"

namespace qv::view {

// A 64-bit digest of what decides a picture's pixels. Two pictures with the same digest are
// taken to be the same picture, so everything that changes a pixel must go in.
class ContentHasher {
public:
    ContentHasher& bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ULL;
        }
        return *this;
    }
    ContentHasher& add(double v) {
        if (v == 0) v = 0;  // -0 and +0 paint alike
        const auto bits = std::bit_cast<std::uint64_t>(v);
        return bytes(&bits, sizeof bits);
    }
    ContentHasher& add(std::uint64_t v) { return bytes(&v, sizeof v); }
    ContentHasher& add(int v) { return add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    ContentHasher& add(bool v) { return add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    ContentHasher& add(std::string_view s) { return add(static_cast<std::uint64_t>(s.size())).bytes(s.data(), s.size()); }
    ContentHasher& add(const std::string& s) { return add(std::string_view(s)); }
    ContentHasher& add(const char* s) { return add(std::string_view(s)); }
    ContentHasher& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    ContentHasher& add(Point p) { return add(p.x).add(p.y); }
    ContentHasher& add(Size s) { return add(s.width).add(s.height); }
    ContentHasher& add(Rect r) { return add(r.x).add(r.y).add(r.width).add(r.height); }
    template <class E>
        requires std::is_enum_v<E>
    ContentHasher& add(E e) {
        return add(static_cast<std::uint64_t>(e));
    }
    template <class T>
    ContentHasher& add(const std::optional<T>& v) {
        add(v.has_value());
        if (v) add(*v);
        return *this;
    }
    template <class T>
    ContentHasher& add(const std::vector<T>& v) {
        add(static_cast<std::uint64_t>(v.size()));
        for (const T& x : v) add(x);
        return *this;
    }
    // Any other value type that says how it hashes: `void hashContent(ContentHasher&, const T&)`.
    template <class T>
        requires requires(ContentHasher& h, const T& t) { hashContent(h, t); }
    ContentHasher& add(const T& v) {
        hashContent(*this, v);
        return *this;
    }

    std::uint64_t value() const { return hash_; }
    // Something went in that cannot be digested: the picture is never taken as unchanged.
    void markFresh() { fresh_ = true; }
    bool fresh() const { return fresh_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
    bool fresh_ = false;
};

// The digest of a custom painter's inputs, for `AnyView::contentKey`.
template <class... Args>
std::uint64_t contentKey(const Args&... args) {
    ContentHasher h;
    (h.add(args), ...);
    return h.value();
}

}  // namespace qv::view
