/*
 * Drives a GameWorld in a plain loop from a seed and a source of inputs. All three entry points
 * share the loop in play; replay and autopilot differ only in the source they pass. The source
 * sees the world before the step its input drives, and the trace is taken after that step.
 */
#include "world/HeadlessRun.h"

#include "world/Autopilot.h"

namespace qv {

HeadlessRun HeadlessRun::play(const RunConfig& config, InputSource source, std::int64_t maxSteps) {
    HeadlessRun run;
    run.world = std::make_unique<GameWorld>(Dungeon::generate(config.seed), config);
    GameWorld& world = *run.world;
    for (std::int64_t i = 0; i < maxSteps; ++i) {
        if (world.outcome) {
            const double ending = *world.outcome == RunOutcome::victory ? 2.2 : 1.7;
            if (world.outcomeTime >= ending) return run;
        }
        const InputIntent input = source(world);
        run.inputs.push_back(input);
        world.step(input);
        run.trace.addStep(world);
        world.events.clear();
    }
    // The outcome may be decided with its ending still playing: that is no cut-off.
    run.cutOff = !world.outcome;
    return run;
}

HeadlessRun HeadlessRun::replay(const RunConfig& config, const std::vector<InputIntent>& inputs,
                                std::int64_t maxSteps) {
    // The lambda holds this counter by reference, which works because play finishes before replay
    // returns.
    std::size_t next = 0;
    return play(
        config, [&](const GameWorld&) { return next < inputs.size() ? inputs[next++] : InputIntent{}; }, maxSteps);
}

HeadlessRun HeadlessRun::autopilot(const RunConfig& config, bool passive, std::int64_t maxSteps) {
    auto bot = Autopilot::init(passive ? Autopilot::Style::passive : Autopilot::Style::normal);
    return play(config, [&](const GameWorld& world) { return bot.update(world); }, maxSteps);
}

}  // namespace qv
