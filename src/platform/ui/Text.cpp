/*
 * Finds or makes text blocks through a cache keyed by the text and the settings that shape it. A
 * hit moves its entry to the front of the list; a miss returns an estimate while recording, and
 * otherwise lays the text out and evicts from the back. The list owns the entries while the map
 * only views their keys, so the two and the byte total have to change together.
 */
#include "platform/ui/Text.h"

#include <cmath>
#include <cstring>

namespace qv::view {

TextFit textFit(const TextSpec& spec, double maxWidth) {
    TextFit fit;
    fit.maxWidth = std::isfinite(maxWidth) ? std::max(0.0, maxWidth) : kInfinity;
    fit.maxLines = std::max(0, spec.lineLimit);
    fit.minimumScale = spec.lineLimit == 1 ? std::clamp(spec.minimumScale, 0.01, 1.0) : 1.0;
    fit.align = spec.alignment;
    return fit;
}

std::size_t textBlockBytes(const TextBlock& block) {
    return sizeof(TextBlock) + block.outline.elements().capacity() * sizeof(Path::Element);
}

SharedTextBlock TextCache::layout(std::string_view text, const TextSpec& spec, double maxWidth) {
    const TextFit fit = textFit(spec, maxWidth);
    std::string key;
    // Colour and fill stay out of the key, so texts differing only in paint share a block.
    const double numbers[] = {spec.style.font.size, spec.style.kerning, fit.maxWidth, fit.minimumScale};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.push_back(char(spec.style.font.face));
    key.push_back(char(spec.style.tabularDigits));
    key.push_back(char(fit.align));
    // The bar ends the line count: limit 1 with text "2" gives "1|2", which limit 12 cannot
    // produce.
    key.append(std::to_string(fit.maxLines)).push_back('|');
    key.append(text);
    if (auto it = blocks_.find(key); it != blocks_.end()) {
        // Splicing relinks the node in place, so the map's iterator and key view stay valid.
        order_.splice(order_.begin(), order_, it->second);
        it->second->trimsBefore = trims_;
        return it->second->block;
    }
    if (recording_) {
        if ((!std::isfinite(fit.maxWidth) || fit.maxWidth == 0) && recorded_.insert(key).second) {
            recording_->push_back({std::string(text), spec, maxWidth});
        }
        // The estimate is not cached, so a later request still gets a real layout. Ten bytes at
        // size 20 give 110 by 24, if the width allows.
        TextBlock rough;
        const double size = std::isfinite(spec.style.font.size) ? spec.style.font.size : 0;
        rough.width = std::min(fit.maxWidth, 0.55 * size * double(text.size()));
        rough.height = 1.2 * size;
        rough.lines = 1;
        return std::make_shared<const TextBlock>(std::move(rough));
    }
    ++layoutsMade_;
    auto laidOut = std::make_shared<const TextBlock>(layoutText(text, spec.style, fit));
    Entry& entry = order_.emplace_front(Entry{std::move(key), std::move(laidOut), 0, trims_});
    // The map's key views the entry's own key, which a list node never moves.
    entry.bytes = textBlockBytes(*entry.block) + entry.key.capacity() + sizeof(Entry) + 4 * sizeof(void*);
    bytes_ += entry.bytes;
    blocks_.emplace(entry.key, order_.begin());
    // The block just made stays, however large: it is the one asked for.
    while (bytes_ > byteLimit_ && order_.size() > 1) dropOldest();
    return entry.block;
}

std::vector<TextCache::Request> TextCache::stopRecording() {
    std::vector<Request> requests = recording_ ? std::move(*recording_) : std::vector<Request>{};
    recording_.reset();
    recorded_.clear();
    return requests;
}

void TextCache::trim() {
    while (bytes_ > restingByteLimit_ && !order_.empty() && order_.back().trimsBefore < trims_) dropOldest();
    // Counted after the loop, so blocks used from here on carry the new number and survive the
    // next trim.
    ++trims_;
}

void TextCache::dropOldest() {
    bytes_ -= order_.back().bytes;
    // Erased before the node goes, because the map's key points into it.
    blocks_.erase(order_.back().key);
    order_.pop_back();
}

}  // namespace qv::view
