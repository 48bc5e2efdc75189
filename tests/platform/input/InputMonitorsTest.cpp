/*
 * Drives InputMonitors with one shared key event. A handler either hands an event back, which lets
 * the next one see it, or returns nullopt, which swallows it; dispatch gives the caller what is
 * left. The handlers log their numbers in a local vector, so a test can tell which of them ran and
 * in what order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/input/InputMonitors.h"

namespace qv {
namespace {

const InputEvent kEvent = InputEvent::key(InputEvent::Type::keyDown, 26);

TEST(InputMonitors, HandlersRunInOrderUntilOneSwallows) {
    InputMonitors monitors;
    std::vector<int> calls;
    monitors.add([&](const InputEvent& e) -> std::optional<InputEvent> { calls.push_back(1); return e; });
    monitors.add([&](const InputEvent&) -> std::optional<InputEvent> { calls.push_back(2); return std::nullopt; });
    monitors.add([&](const InputEvent& e) -> std::optional<InputEvent> { calls.push_back(3); return e; });
    EXPECT_FALSE(monitors.dispatch(kEvent).has_value());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST(InputMonitors, WithNoHandlerTheEventPassesOn) {
    InputMonitors monitors;
    EXPECT_EQ(monitors.dispatch(kEvent), std::optional<InputEvent>(kEvent));
}

TEST(InputMonitors, AHandlerMayRemoveItselfOrAnotherWhileItRuns) {
    InputMonitors monitors;
    std::vector<int> calls;
    InputMonitors::Token second = 0;
    InputMonitors::Token first = monitors.add([&](const InputEvent& e) -> std::optional<InputEvent> {
        calls.push_back(1);
        // Both tokens are captured by reference, so the handler reads the values assigned after
        // add returned. Removing second before its turn must keep it from running in this same
        // dispatch.
        monitors.remove(first);
        monitors.remove(second);
        return e;
    });
    second = monitors.add([&](const InputEvent& e) -> std::optional<InputEvent> { calls.push_back(2); return e; });
    EXPECT_TRUE(monitors.dispatch(kEvent).has_value());
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(monitors.size(), 0u);
    monitors.remove(first);  // twice is harmless
}

}  // namespace
}  // namespace qv
