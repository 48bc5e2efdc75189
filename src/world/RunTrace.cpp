/*
 * Reduces a run to one hash by writing what happened as text and hashing that text piece by piece.
 * canonicalText picks the wording for an event through the Describe visitor, which uses Text to
 * join the kind's name and the payload. addStep feeds those lines in, followed by the player's
 * position, each piece continuing from the previous hash. The order of calls and the exact text
 * are therefore both part of the result: changing a name, a field order or a number format changes
 * the hashes.
 */
#include "world/RunTrace.h"

#include <cstdio>

#include "world/GameWorld.h"

namespace qv {
namespace {

// Builds one line: the kind, then each field with a space in front.
class Text {
public:
    explicit Text(std::string_view kind) : out_(kind) {}

    Text& add(double v) {
        char buf[40];
        // 17 significant digits are enough to tell any two different finite doubles apart, so even
        // a last-bit drift changes the hash.
        std::snprintf(buf, sizeof buf, " %.17g", v);
        out_ += buf;
        return *this;
    }
    // A plain int would be ambiguous between the double, integer and bool overloads, which is why
    // Describe wraps its counts in I(...).
    Text& add(std::int64_t v) {
        out_ += ' ';
        out_ += std::to_string(v);
        return *this;
    }
    Text& add(bool v) {
        out_ += v ? " 1" : " 0";
        return *this;
    }
    Text& add(Vec2 v) { return add(v.x).add(v.y); }
    // Enumerations are written as their numbers, so reordering the cases changes the hash of runs
    // that contain them.
    Text& add(EnemyKind k) { return add(std::int64_t(k)); }
    Text& add(RoomKind k) { return add(std::int64_t(k)); }
    Text& add(Rarity r) { return add(std::int64_t(r)); }
    Text& add(const LootItem& item) {
        out_ += ' ';
        out_ += item.id;
        return *this;
    }

    template <class... T>
    std::string with(const T&... fields) {
        (add(fields), ...);
        return out_;
    }

private:
    std::string out_;
};

// An exact overload wins over the template at the end. A new event kind that has a position and
// further fields needs its own overload, or the template accepts it and leaves those fields out of
// the trace.
struct Describe {
    std::string_view name;
    using I = std::int64_t;

    std::string operator()(const event::SwordSwing& e) const { return Text(name).with(e.origin, e.dir, I(e.combo)); }
    std::string operator()(const event::ArrowsFired& e) const { return Text(name).with(e.origin, I(e.count)); }
    std::string operator()(const event::BombThrown& e) const { return Text(name).with(e.origin); }
    std::string operator()(const event::FlaskThrown& e) const { return Text(name).with(e.origin); }
    std::string operator()(const event::Explosion& e) const { return Text(name).with(e.pos, e.radius); }
    std::string operator()(const event::PoisonCloud& e) const { return Text(name).with(e.pos, e.radius); }
    std::string operator()(const event::EnemyHit& e) const {
        return Text(name).with(e.pos, I(e.amount), e.crit, e.killed, e.elite);
    }
    std::string operator()(const event::BossHit& e) const { return Text(name).with(e.pos, I(e.amount), e.crit); }
    std::string operator()(const event::EnemyKilled& e) const { return Text(name).with(e.pos, e.kind, e.elite); }
    std::string operator()(const event::EnemySpawning& e) const { return Text(name).with(e.pos, e.elite); }
    std::string operator()(const event::EnemyShot& e) const { return Text(name).with(e.pos, e.boss); }
    std::string operator()(const event::PlayerHurt& e) const {
        return Text(name).with(e.pos, I(e.amount), I(e.hpLeft));
    }
    std::string operator()(const event::PlayerDodged& e) const { return Text(name).with(e.pos, e.dir); }
    std::string operator()(const event::ProjectileBlocked& e) const { return Text(name).with(e.pos, e.hostile); }
    std::string operator()(const event::LootCollected& e) const { return Text(name).with(e.item, e.pos); }
    std::string operator()(const event::ChestOpened& e) const { return Text(name).with(e.pos, e.rarity); }
    std::string operator()(const event::RoomEntered& e) const {
        return Text(name).with(I(e.index), e.kind, e.firstVisit);
    }
    std::string operator()(const event::RoomCleared& e) const { return Text(name).with(I(e.index)); }
    std::string operator()(const event::BossPhase& e) const { return Text(name).with(I(e.phase), e.pos); }
    // These four are written as the name alone and are listed so that they don't reach the
    // template, which reads a position.
    std::string operator()(const event::PotionEmpty&) const { return std::string(name); }
    std::string operator()(const event::RoomLocked&) const { return std::string(name); }
    std::string operator()(const event::WaveIncoming&) const { return std::string(name); }
    std::string operator()(const event::BossIntro&) const { return std::string(name); }
    // Every other kind carries just a position.
    template <class E>
    std::string operator()(const E& e) const {
        return Text(name).with(e.pos);
    }
};

}  // namespace

std::string canonicalText(const GameEvent& event) {
    return std::visit(Describe{gameEventName(event.kind())}, event.value);
}

void RunTrace::addStep(const GameWorld& world) {
    for (const GameEvent& e : world.events) {
        feed(canonicalText(e));
        // The line break keeps neighbouring events apart, so that different splits of the same
        // characters can't hash alike.
        feed("\n");
        ++events_;
    }
    // Written even when the step had no events, so quiet steps count and a drift in movement shows
    // before it causes a different event.
    feed(Text("player").with(world.player.pos) + "\n");
    ++steps_;
}

std::string RunTrace::hexOf(std::uint64_t hash) {
    // Sixteen digits and the terminating zero. The format pads with zeros, so 0xab becomes
    // fourteen zeros and "ab".
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}

}  // namespace qv
