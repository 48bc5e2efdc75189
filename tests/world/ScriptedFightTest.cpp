// Each class fights a room of placed enemies: first with its special, then with its attack;
// then it gathers the drops and opens the chest. The driver writes one input record per step
// from what it sees, as a player would; the records are then replayed into a fresh world,
// which must end in exactly the same state.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "CombatFixture.h"

namespace qv {
namespace {

using arena::eventsOf;

// The targets are laid out around this point. Nothing in build moves the player here, so it has to
// match where a fresh world starts the player.
constexpr Vec2 kStart{480, 288};

// Stationary chasers (speed 0) so that the fight reads the same whatever the enemies'
// behaviour does; the player fights with assist on so that nothing can end the run early.
struct FightSetup {
    PlayerClass cls;
    std::vector<std::pair<Vec2, arena::EnemyOptions>> specialTargets;
    std::vector<std::pair<Vec2, arena::EnemyOptions>> others;
    std::optional<std::pair<Vec2, Vec2>> incomingOrb;  // position, velocity
};

FightSetup setupFor(PlayerClass cls) {
    FightSetup s{cls, {}, {}, std::nullopt};
    const arena::EnemyOptions weak{.hp = 2};
    switch (cls) {
        case PlayerClass::knight:
            // An orb flies at the knight from the east; the raised shield sends it back into
            // the nearest enemy.
            s.specialTargets = {{{620, 288}, {.hp = 3}}};
            // The orb starts 120 points east of the player and flies west, away from the target at
            // x 620, so it has to be turned round to reach that enemy. The target is 140 points
            // off; the closest of the others, at (300, 450), is about 242.
            s.incomingOrb = {{{600, 288}, {-215, 0}}};
            break;
        case PlayerClass::archer:
            // Three in a row across the fan, 150 points east.
            for (double angle : {-0.19, 0.0, 0.19})
                s.specialTargets.push_back({kStart + Vec2{std::cos(angle), std::sin(angle)} * 150, weak});
            break;
        case PlayerClass::alchemist:
            // Three around the spot 200 points east, inside the flask's cloud.
            s.specialTargets = {{{680, 288}, weak}, {{700, 330}, weak}, {{660, 250}, weak}};
            break;
    }
    // These three stand west of the start, behind the eastward special, and are left for the
    // attack phase. Just one is elite, which the kill counts at the end rely on.
    s.others = {{{250, 150}, {.hp = 4}}, {{300, 450}, {.hp = 4}}, {{200, 300}, {.elite = true, .hp = 11, .radius = 22}}};
    return s;
}

struct Arena {
    GameWorld world;
    std::vector<std::int64_t> specialIDs;
};

// Called once for the fight and once for the replay, so both worlds must come out alike: the seed
// is fixed at 99 and the enemies are placed in the same order each time.
Arena build(const FightSetup& s) {
    RunConfig cfg = arena::config(s.cls, 99);
    cfg.assist = true;
    GameWorld w(arena::twoRooms(), cfg);
    // The checks count events from the start of the list, so whatever the constructor put there
    // has to go first.
    w.events.clear();
    w.player.critChance = 0;  // so that the shown amounts below are the plain ones
    std::vector<std::int64_t> ids;
    for (const auto& [pos, o] : s.specialTargets) {
        arena::EnemyOptions opts = o;
        const std::size_t i = arena::placeEnemy(w, pos, opts);
        ids.push_back(w.enemies[i].id);
    }
    for (const auto& [pos, o] : s.others) arena::placeEnemy(w, pos, o);
    if (s.incomingOrb) arena::placeOrb(w, s.incomingOrb->first, s.incomingOrb->second, 1);
    return {std::move(w), ids};
}

// An id that is no longer in the list counts as dead, just like one whose enemy is marked not
// alive.
bool isAlive(const GameWorld& w, std::int64_t id) {
    for (const Enemy& e : w.enemies)
        if (e.id == id && e.alive) return true;
    return false;
}

// Compares squared distances, which sort the same way as the real ones. On a tie the earlier enemy
// in the list stays, so the choice is repeatable.
std::optional<Vec2> nearestEnemy(const GameWorld& w) {
    std::optional<Vec2> best;
    double bestD = 0;
    for (const Enemy& e : w.enemies) {
        if (!e.alive) continue;
        const double d = (e.pos - w.player.pos).lengthSquared();
        if (!best || d < bestD) {
            best = e.pos;
            bestD = d;
        }
    }
    return best;
}

// Leaves out hearts at full health and potions at the limit, so that gatherDrops does not wait for
// them. The answer can change between steps, as it depends on the player's present state.
bool wanted(const GameWorld& w, const Pickup& p) {
    if (p.collected) return false;
    if (p.kind.type == PickupKind::Case::heart) return w.player.hp < w.player.maxHP;
    if (p.kind.type == PickupKind::Case::potion) return w.player.potions < w.player.maxPotions;
    return true;
}

std::optional<Vec2> nearestWantedPickup(const GameWorld& w) {
    std::optional<Vec2> best;
    double bestD = 0;
    for (const Pickup& p : w.pickups) {
        if (!wanted(w, p)) continue;
        const double d = (p.pos - w.player.pos).lengthSquared();
        if (!best || d < bestD) {
            best = p.pos;
            bestD = d;
        }
    }
    return best;
}

class Driver {
public:
    // Keeps a reference, so the world must outlive the driver and must not be moved away
    // meanwhile.
    explicit Driver(GameWorld& w) : w_(w) {}

    // Plays records from `decide` until `done` holds; false when the time ran out.
    bool playUntil(const std::function<bool()>& done, const std::function<InputIntent()>& decide,
                   double seconds) {
        // Sixty steps count as one second: a limit of 5 seconds allows at most 300 records.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // Checked before decide is called, so decide may rely on done being false.
            // fightWithAttack and gatherDrops dereference their optionals on that ground.
            if (done()) return true;
            const InputIntent in = decide();
            records.push_back(in);
            w_.step(in);
        }
        // The very last step may have finished the job, so the condition is checked once more.
        return done();
    }

    // Heads straight for the target without looking for a way round anything.
    InputIntent walkTo(Vec2 target) const {
        InputIntent in;
        in.move = (target - w_.player.pos).normalized();
        return in;
    }

    // One entry for each step taken, in order and across all phases; the replay needs the whole
    // list.
    std::vector<InputIntent> records;

private:
    GameWorld& w_;
};

void fightWithAttack(GameWorld& w, Driver& d) {
    const PlayerClass cls = w.player.playerClass;
    // Beyond this distance the player walks closer; within it the player stands still and attacks.
    // The knight must come up to 70 points, while the archer stops at 280.
    const double range = cls == PlayerClass::knight ? 70 : cls == PlayerClass::archer ? 280 : 220;
    const bool ok = d.playUntil(
        [&] { return !nearestEnemy(w); },
        [&] {
            // Chosen anew each step, so the aim moves on once the nearest enemy has died.
            const Vec2 target = *nearestEnemy(w);
            const Vec2 to = target - w.player.pos;
            InputIntent in;
            in.aim = to.normalized();
            in.aimDistance = to.length();
            if (to.length() > range) in.move = to.normalized();
            in.attack = true;
            return in;
        },
        40);
    // A failed ASSERT leaves only this helper, not the test, so the caller has to look at
    // HasFatalFailure after each of these phases.
    ASSERT_TRUE(ok) << "the attack phase did not end";
}

void gatherDrops(GameWorld& w, Driver& d) {
    const bool ok = d.playUntil([&] { return !nearestWantedPickup(w); },
                                [&] { return d.walkTo(*nearestWantedPickup(w)); }, 30);
    ASSERT_TRUE(ok) << "drops were left lying";
}

void openChest(GameWorld& w, Driver& d) {
    ASSERT_TRUE(w.chest.has_value());
    const Vec2 at = w.chest->pos;
    // The records carry movement alone, so reaching the chest has to be enough to open it.
    const bool ok = d.playUntil([&] { return w.chest->opened; }, [&] { return d.walkTo(at); }, 10);
    ASSERT_TRUE(ok) << "the chest was not reached";
}

// Repeats the aim east until every listed enemy is dead. An empty list would count as done at
// once, without a single record.
void useSpecial(GameWorld& w, Driver& d, const std::vector<std::int64_t>& targets) {
    const Vec2 east{1, 0};
    bool pressed = false;
    auto allDead = [&] {
        for (std::int64_t id : targets)
            if (isAlive(w, id)) return false;
        return true;
    };
    const bool ok = d.playUntil(allDead,
                                [&] {
                                    InputIntent in;
                                    in.aim = east;
                                    switch (w.player.playerClass) {
                                        // The shield has to be up when the orb arrives, so special
                                        // is set in each record. The other two classes send one
                                        // press, in the first record only.
                                        case PlayerClass::knight: in.special = true; break;
                                        case PlayerClass::archer:
                                            in.specialPressed = !pressed;
                                            break;
                                        case PlayerClass::alchemist:
                                            in.specialPressed = !pressed;
                                            // From x 480 this lands at x 680, the spot the
                                            // alchemist's three targets stand around.
                                            in.aimDistance = 200;
                                            break;
                                    }
                                    pressed = true;
                                    return in;
                                },
                                5);
    ASSERT_TRUE(ok) << "the special did not kill its targets";
}

// What the fight and its replay are compared by. The generator and the next id are included
// because they can show a difference that the statistics and the position miss.
struct Summary {
    RunStats stats;
    Vec2 pos;
    std::size_t events;
    SeededRandom rng;
    std::int64_t nextID;
};

Summary summarize(const GameWorld& w) { return {w.stats, w.player.pos, w.events.size(), w.rng, w.nextID}; }

class ScriptedFight : public ::testing::TestWithParam<PlayerClass> {};

TEST_P(ScriptedFight, KillsCollectsAndOpensTheChest) {
    const FightSetup setup = setupFor(GetParam());
    Arena arena = build(setup);
    GameWorld& w = arena.world;
    Driver driver(w);

    useSpecial(w, driver, arena.specialIDs);
    if (HasFatalFailure()) return;
    // The special did the killing: no attack was used yet.
    EXPECT_EQ(eventsOf<event::SwordSwing>(w).size(), 0u);
    EXPECT_EQ(eventsOf<event::BombThrown>(w).size(), 0u);
    // Passes with no volley at all, as for the knight and the alchemist; any volley that was fired
    // must have five arrows.
    for (const auto& f : eventsOf<event::ArrowsFired>(w)) EXPECT_EQ(f.count, 5);
    // Events were cleared in build, so these are all the kills so far. The sum must be 1 for the
    // knight and 3 for the others, which also shows that no bystander died.
    std::size_t specialKills = 0;
    for (const auto& h : eventsOf<event::EnemyHit>(w)) specialKills += h.killed;
    EXPECT_EQ(specialKills, arena.specialIDs.size());
    switch (setup.cls) {
        case PlayerClass::knight:
            EXPECT_EQ(eventsOf<event::ProjectileReflected>(w).size(), 1u);
            EXPECT_EQ(eventsOf<event::EnemyHit>(w).at(0).amount, 30);
            break;
        case PlayerClass::archer:
            for (const auto& h : eventsOf<event::EnemyHit>(w)) EXPECT_EQ(h.amount, 22);
            break;
        case PlayerClass::alchemist:
            EXPECT_EQ(eventsOf<event::PoisonCloud>(w).size(), 1u);
            for (const auto& h : eventsOf<event::EnemyHit>(w)) EXPECT_EQ(h.amount, 9);
            break;
    }

    // Must come after the checks above: events pile up, and attacks would add hits and swings to
    // the counts.
    fightWithAttack(w, driver);
    if (HasFatalFailure()) return;
    gatherDrops(w, driver);
    if (HasFatalFailure()) return;
    openChest(w, driver);
    if (HasFatalFailure()) return;
    // A second round, because opening the chest can leave new drops.
    gatherDrops(w, driver);
    if (HasFatalFailure()) return;

    const std::size_t placed = setup.specialTargets.size() + setup.others.size();
    // The elite is counted apart from the plain kills. The knight's room holds 1 + 3 enemies, so 3
    // plain and 1 elite; the other rooms hold 6, so 5 and 1.
    EXPECT_EQ(w.stats.kills[0] + w.stats.eliteKills[0], static_cast<std::int64_t>(placed));
    EXPECT_EQ(w.stats.eliteKills[0], 1);
    EXPECT_TRUE(w.roomStates[0].chestOpened);
    // The elite's loot and the chest's item at least; every coin flung was picked up.
    std::int64_t loot = 0;
    for (std::int64_t n : w.stats.loot) loot += n;
    EXPECT_GE(loot, 2);
    EXPECT_GE(w.stats.coins, 6 + 5);
    EXPECT_GE(eventsOf<event::CoinCollected>(w).size(), 11u);
    EXPECT_EQ(w.stats.damageTaken, 0);
    EXPECT_FALSE(w.outcome.has_value());

    // The same records played into a fresh world give the same fight.
    Arena replay = build(setup);
    // The driver is left out here: the inputs are not decided again, so a difference below comes
    // from the world itself.
    for (const InputIntent& in : driver.records) replay.world.step(in);
    const Summary a = summarize(w);
    const Summary b = summarize(replay.world);
    EXPECT_EQ(a.stats, b.stats);
    EXPECT_EQ(a.pos, b.pos);
    EXPECT_EQ(a.events, b.events);
    EXPECT_EQ(a.rng, b.rng);
    EXPECT_EQ(a.nextID, b.nextID);
}

// The last argument names each case, giving
// EachClass/ScriptedFight.KillsCollectsAndOpensTheChest/knight and so on. Such names may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachClass, ScriptedFight,
                         ::testing::Values(PlayerClass::knight, PlayerClass::archer, PlayerClass::alchemist),
                         [](const auto& info) {
                             switch (info.param) {
                                 case PlayerClass::knight: return std::string("knight");
                                 case PlayerClass::archer: return std::string("archer");
                                 case PlayerClass::alchemist: return std::string("alchemist");
                             }
                             return std::string("unknown");
                         });

}  // namespace
}  // namespace qv
