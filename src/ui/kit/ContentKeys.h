/*
 * Feeds the fields of the kit's values into a content hasher, one overload per type, so that a
 * picture's digest changes when its look does. A field added to one of these types that alters its
 * pixels must be added here too, or two different pictures share a digest.
 */
#pragma once

// How the kit's values go into a picture's digest (view::contentKey): every field that
// changes a pixel.

#include "art/Palette.h"
#include "platform/ui/ContentKey.h"
#include "ui/kit/ClassPortrait.h"
#include "ui/kit/IconButtonStyle.h"
#include "ui/kit/IconLabel.h"
#include "ui/kit/NeonBackground.h"
#include "ui/kit/NeonButtonStyle.h"
#include "ui/kit/NeonPanel.h"
#include "ui/kit/StatPill.h"
#include "ui/kit/Wordmark.h"

namespace qv {

// The components go in one by one, with the opacity, so two shades that differ only in
// transparency stay distinct.
inline void hashContent(view::ContentHasher& h, const DisplayColor& c) {
    h.add(c.rgb.r).add(c.rgb.g).add(c.rgb.b).add(c.opacity);
}

}  // namespace qv

namespace qv::kit {

inline void hashContent(view::ContentHasher& h, const NeonButtonStyle& s) { h.add(s.color).add(s.filled).add(s.height); }
// The state is hashed apart from the style: a pressed or disabled button needs its own digest
// although its style is the same.
inline void hashContent(view::ContentHasher& h, const NeonButtonStyle::State& s) { h.add(s.pressed).add(s.enabled); }
inline void hashContent(view::ContentHasher& h, const IconLabel& l) { h.add(l.title).add(l.icon); }
inline void hashContent(view::ContentHasher& h, const IconButtonStyle& s) { h.add(s.color); }
inline void hashContent(view::ContentHasher& h, const NeonPanel& p) { h.add(p.color).add(p.corner); }
inline void hashContent(view::ContentHasher& h, const StatPill& p) { h.add(p.title).add(p.value).add(p.color); }
inline void hashContent(view::ContentHasher& h, const NeonBackground& b) { h.add(b.accent).add(b.reduceMotion); }
inline void hashContent(view::ContentHasher& h, const Wordmark& w) { h.add(w.size); }
// The class settles both the colour and the picture, the size the square: the two fields that
// paint() reads.
inline void hashContent(view::ContentHasher& h, const ClassPortrait& p) { h.add(p.playerClass).add(p.size); }

}  // namespace qv::kit
