/*
 * Checks how JSON becomes the choices held in a ScreenState, and how bad input is reported. apply
 * merges a parsed object into the state and names the input's source in its errors. applyFile
 * starts from a path, and a missing file there must not look like a mistake on the command line.
 */
#include <gtest/gtest.h>

#include <string>

#include "Args.h"
#include "ScreenState.h"

namespace lab {
namespace {

TEST(ScreenState, AJsonObjectSetsTheChoicesItNames) {
    ScreenState s;
    s.apply(nlohmann::json::parse(R"({"history": "empty", "run": "noCard", "service": "signedIn"})"), "--state f");
    EXPECT_EQ(s.history, "empty");
    EXPECT_EQ(s.run, "noCard");
    EXPECT_EQ(s.service, "signedIn");
    EXPECT_EQ(s.board, "daily") << "unnamed choices keep their defaults";
    EXPECT_EQ(s.mode, "daily");
    // An empty object resets nothing: "empty" from the first apply survives, so several states can
    // be laid over one another.
    s.apply(nlohmann::json::object(), "--state f");
    EXPECT_EQ(s.history, "empty");
}

TEST(ScreenState, UnknownKeysAndBadValuesAreUsageErrors) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"histroy": "empty"})", "unknown key 'histroy'"},
        {R"({"history": "full"})", "history must be sample or empty, not 'full'"},
        {R"({"run": 3})", "run must be dailyVictory or practiceDeath or noCard, not 3"},
        {R"({"board": null})", "board must be daily or allTime, not null"},
        {R"({"mode": "Daily"})", "mode must be daily or practice, not 'Daily'"},
        {R"(["history", "empty"])", "must hold one JSON object"},
        {R"("empty")", "must hold one JSON object"},
    };
    for (const auto& c : cases) {
        ScreenState s;
        // Stays empty if apply throws nothing; both searches below then return npos and the row
        // fails.
        std::string message;
        try {
            s.apply(nlohmann::json::parse(c.json), "--state f.json");
        } catch (const UsageError& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.json << " -> " << message;
        EXPECT_NE(message.find("--state f.json"), std::string::npos) << message;
    }
}

TEST(ScreenState, AFileThatIsNoJsonIsABadInputNotABadCommandLine) {
    ScreenState s;
    EXPECT_THROW(s.applyFile("/nonexistent/state.json"), std::runtime_error);
    // EXPECT_THROW also accepts types derived from std::runtime_error, so the second call catches
    // UsageError first to rule it out.
    try {
        s.applyFile("/nonexistent/state.json");
    } catch (const UsageError&) {
        ADD_FAILURE() << "a missing file is no usage error";
    } catch (const std::runtime_error&) {
    }
}

}  // namespace
}  // namespace lab
