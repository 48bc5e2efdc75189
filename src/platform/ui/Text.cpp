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

const TextBlock& TextCache::layout(std::string_view text, const TextSpec& spec, double maxWidth) {
    const TextFit fit = textFit(spec, maxWidth);
    std::string key;
    const double numbers[] = {spec.style.font.size, spec.style.kerning, fit.maxWidth, fit.minimumScale};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.push_back(char(spec.style.font.face));
    key.push_back(char(spec.style.tabularDigits));
    key.push_back(char(fit.align));
    key.append(std::to_string(fit.maxLines)).push_back('|');
    key.append(text);
    auto it = blocks_.find(key);
    if (it != blocks_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    order_.emplace_front(key, layoutText(text, spec.style, fit));
    blocks_.emplace(std::move(key), order_.begin());
    if (blocks_.size() > capacity_) {
        blocks_.erase(order_.back().first);
        order_.pop_back();
    }
    return order_.front().second;
}

}  // namespace qv::view
