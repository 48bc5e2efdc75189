#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/dispatch/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UiHost.h"
#include "platform/storage/SpecialFiles.h"
#include "platform/storage/StoreWriter.h"
#include "platform/storage/TempFolder.h"
#include "platform/storage/WriterGate.h"

namespace qv::view {
namespace {

AnyView tile(const std::string& id, const std::string& caption, bool enabled = true) {
    return button([] {}, text(caption, TextSpec{.style = {.font = {FontFace::bold, 10}}}).frame(80, 52))
        .disabled(!enabled)
        .id(id)
        .label(caption);
}

AnyView titleLike(bool showSettings) {
    return vstack({tile("openLeaderboard", "Leaderboard"), tile("openHistory", "History", false),
                   tile("openSettings", "Settings").hidden(!showSettings),
                   text("no identifier"), spacer(2000), tile("offscreen", "Far away")},
                  10)
        .frame({.height = 300, .alignment = Alignment::top()});
}

TEST(ElementTree, ReportsIdentifiedElementsOnScreenWithTheirState) {
    ManualClock clock;
    UiHost host({.windowPoints = {400, 300}, .clock = clock.clock()});
    host.setScreen("title", [] { return titleLike(false); });
    host.update();
    const std::vector<Element>& e = host.elements();
    ASSERT_EQ(e.size(), 2u);  // hidden and off-screen elements are left out
    EXPECT_EQ(e[0].identifier, "openLeaderboard");
    EXPECT_EQ(e[0].label, "Leaderboard");
    EXPECT_EQ(e[0].text, "Leaderboard");
    EXPECT_EQ(e[0].role, Role::button);
    EXPECT_TRUE(e[0].enabled);
    EXPECT_EQ(e[1].identifier, "openHistory");
    EXPECT_FALSE(e[1].enabled);
    EXPECT_DOUBLE_EQ(e[0].rect.width, 80);
    EXPECT_DOUBLE_EQ(e[0].rect.height, 52);
    EXPECT_DOUBLE_EQ(e[1].rect.y - e[0].rect.y, 62);
    EXPECT_DOUBLE_EQ(e[0].rect.x, 160);  // centred in the 400-point window
}

TEST(ElementTree, JsonIsInWindowPixels) {
    ManualClock clock;
    UiHost host({.windowPoints = {400, 300}, .scale = 2, .clock = clock.clock()});
    host.setScreen("title", [] { return tile("openLeaderboard", "Leaderboard").selected(true); });
    host.update();
    const nlohmann::json j = nlohmann::json::parse(host.treeJson());
    EXPECT_EQ(j["screen"], "title");
    EXPECT_EQ(j["window"]["w"], 800);
    EXPECT_EQ(j["window"]["h"], 600);
    ASSERT_EQ(j["elements"].size(), 1u);
    const nlohmann::json& e = j["elements"][0];
    EXPECT_EQ(e["id"], "openLeaderboard");
    EXPECT_EQ(e["label"], "Leaderboard");
    EXPECT_EQ(e["role"], "button");
    EXPECT_EQ(e["x"], 320);
    EXPECT_EQ(e["y"], 248);
    EXPECT_EQ(e["w"], 160);
    EXPECT_EQ(e["h"], 104);
    EXPECT_EQ(e["enabled"], true);
    EXPECT_EQ(e["selected"], true);
    EXPECT_EQ(e["value"], "");
    EXPECT_EQ(e["text"], "Leaderboard");
}

// A script that gives the window focus waits for the tree to say so before it clicks.
TEST(ElementTree, TellsWhetherTheWindowHasFocusAndIsRewrittenWhenItChanges) {
    qv::testing::TempFolder dir;
    const std::string path = (dir / "tree.json").string();
    ManualClock clock;
    UiHost host({.windowPoints = {400, 300}, .clock = clock.clock(), .treeDumpPath = path});
    host.setScreen("title", [] { return titleLike(false); });
    host.update();
    const auto focused = [&] { return nlohmann::json::parse(qv::testing::readText(dir / "tree.json"))["window"]["focused"]; };
    EXPECT_EQ(focused(), false);  // until the window system says otherwise
    host.setWindowFocused(true);
    host.update();
    EXPECT_EQ(focused(), true);
    EXPECT_TRUE(host.windowFocused());
    host.setWindowFocused(false);
    host.update();
    EXPECT_EQ(focused(), false);
}

// An identified button framed after it was labelled (START RUN) reports its label, as one
// labelled last does; a group of labelled buttons takes none of their labels.
TEST(ElementTree, AWrapperReportsTheLabelOfWhatItWraps) {
    ManualClock clock;
    UiHost host({.windowPoints = {400, 300}, .clock = clock.clock()});
    host.setScreen("classSelect", [] {
        return vstack({tile("inner", "Start Run").frame(120, 60).padding(4).id("startRun"),
                       hstack({tile("a", "One"), tile("b", "Two")}).id("pair"),
                       button([] {}, paint([](Canvas&, Rect) {}).frame(30, 30)).label("Drawn").frame(40, 40).id("drawn")});
    });
    host.update();
    EXPECT_EQ(host.find("startRun")->label, "Start Run");
    EXPECT_EQ(host.find("pair")->label, "One Two");  // the text it shows
    EXPECT_EQ(host.find("drawn")->label, "Drawn");
    EXPECT_EQ(host.find("drawn")->text, "");
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ElementTree, TheDumpFileIsRewrittenWhenTheTreeChanges) {
    const std::string path = (std::filesystem::temp_directory_path() / ("qv-ui-tree-" + std::to_string(::getpid()) + ".json")).string();
    ManualClock clock;
    bool showSettings = false;
    UiHost host({.windowPoints = {400, 300}, .clock = clock.clock(), .treeDumpPath = path});
    host.setScreen("title", [&] { return titleLike(showSettings); });
    host.update();
    const std::string first = slurp(path);
    EXPECT_EQ(nlohmann::json::parse(first)["elements"].size(), 2u);
    std::filesystem::remove(path);
    host.update();  // nothing changed: nothing written
    EXPECT_FALSE(std::filesystem::exists(path));
    showSettings = true;
    host.invalidate();
    host.update();
    EXPECT_EQ(nlohmann::json::parse(slurp(path))["elements"].size(), 3u);
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path())) {
        EXPECT_EQ(entry.path().string().find(path + ".tmp"), std::string::npos);  // no temporary left
    }
    std::filesystem::remove(path);
}

// The tree dump goes through the storage layer's one atomic writer. The old writer of its
// own renamed over a device (replacing a /dev/full with a plain file), followed a link planted
// at its predictable temporary name "<path>.tmp.<pid>", and ignored every failure.
TEST(ElementTree, TheDumpIsWrittenSafelyOrTheFailureIsSaid) {
    qv::testing::TempFolder dir;
    ManualClock clock;
    const auto dumpTo = [&](const std::filesystem::path& path) {
        auto host = std::make_unique<UiHost>(
            UiHost::Options{.windowPoints = {400, 300}, .clock = clock.clock(), .treeDumpPath = path.string()});
        host->setScreen("title", [] { return titleLike(false); });
        return host;
    };

    // A planted link at the name the old writer would have used: its target is left alone.
    qv::testing::writeText(dir / "victim", "precious");
    const auto tree = dir / "tree.json";
    std::filesystem::create_symlink(dir / "victim", tree.string() + ".tmp." + std::to_string(::getpid()));
    auto host = dumpTo(tree);
    host->update();
    EXPECT_FALSE(host->treeDumpError());
    EXPECT_EQ(nlohmann::json::parse(slurp(tree))["screen"], "title");
    EXPECT_EQ(slurp(dir / "victim"), "precious");

    // A device, a folder, a missing folder: nothing replaced, the failure kept and said once.
    std::vector<std::filesystem::path> bad = {dir / "folder", dir / "missing" / "tree.json"};
    std::filesystem::create_directories(dir / "folder");
    if (qv::testing::makeFullDevice(dir / "full")) bad.push_back(dir / "full");
    for (const auto& path : bad) {
        ::testing::internal::CaptureStderr();
        auto failing = dumpTo(path);
        failing->update();
        failing->invalidate();
        failing->update();
        const std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(failing->treeDumpError()) << path;
        EXPECT_NE(failing->treeDumpError()->find(path.string()), std::string::npos) << *failing->treeDumpError();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    if (bad.size() == 3) EXPECT_TRUE(qv::testing::isCharDevice(dir / "full"));
}

// In the game the tree is written on the store writer's thread: an update used to write it
// and flush it to disk twice on the main thread at every change (frames of 450 ms on a slow
// disk). The update queues it and returns; versions still waiting give way to the latest,
// which is the one on disk once the writer has run, whole.
TEST(ElementTree, TheDumpIsWrittenOnTheStoreWritersThreadLatestLast) {
    qv::testing::TempFolder dir;
    const auto path = dir / "tree.json";
    StoreWriter writer;
    ManualClock clock;
    int shown = 1;
    UiHost host({.windowPoints = {400, 300}, .clock = clock.clock(), .treeDumpPath = path.string(), .treeDumpWriter = &writer});
    host.setScreen("title", [&] {
        std::vector<AnyView> tiles;
        for (int i = 0; i < shown; ++i) tiles.push_back(tile("tile" + std::to_string(i), "Tile"));
        return vstack(std::move(tiles), 4);
    });
    {
        qv::testing::WriterGate held(writer);
        for (shown = 1; shown <= 3; ++shown) {
            host.invalidate();
            host.update();
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << "written in the update";
        held.release();
    }
    writer.flush();
    EXPECT_EQ(nlohmann::json::parse(slurp(path))["elements"].size(), 3u);
    EXPECT_EQ(writer.stats().coalesced, 2u) << "the versions that waited gave way to the latest";
    EXPECT_FALSE(host.treeDumpError());
    EXPECT_EQ(qv::testing::folderNames(dir.path()), std::vector<std::string>{"tree.json"});

    // A failure, said once, is known on the main thread once the writer has tried.
    std::filesystem::create_directories(dir / "folder");
    ::testing::internal::CaptureStderr();
    UiHost failing({.windowPoints = {400, 300}, .clock = clock.clock(), .treeDumpPath = (dir / "folder").string(),
                    .treeDumpWriter = &writer});
    failing.setScreen("title", [] { return titleLike(false); });
    failing.update();
    writer.flush();
    failing.invalidate();
    failing.setScreen("other", [] { return titleLike(true); }, false);
    failing.update();
    writer.flush();
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failing.treeDumpError());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(ElementTree, TestsFindElementsAndClickThem) {
    ManualClock clock;
    UiHost host({.windowPoints = {400, 300}, .clock = clock.clock()});
    std::string opened;
    host.setScreen("title", [&] {
        return hstack({button([&] { opened = "leaderboard"; }, text("L")).frame(44, 44).id("openLeaderboard"),
                       button([&] { opened = "history"; }, text("H")).frame(44, 44).id("openHistory")});
    });
    EXPECT_TRUE(host.click("openHistory"));
    EXPECT_EQ(opened, "history");
    EXPECT_FALSE(host.click("missing"));
}

}  // namespace
}  // namespace qv::view
