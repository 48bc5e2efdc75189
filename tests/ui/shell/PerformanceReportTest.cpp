/*
 * Feeds made-up frames to a PerformanceReport and compares the text it prints, with a ManualClock
 * so that seconds of frames pass without waiting. A frame under a new screen name closes the visit
 * to the screen before it and is reported by itself; the frames after it are summed up by window
 * and by visit. Destroying the report closes the last visit. The final test checks the percentile
 * arithmetic on a FrameHistogram directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/shell/PerformanceReport.h"

namespace qv::ui {
namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// A frame report with its own clock and the lines it printed.
struct ReportFixture {
    ManualClock clock;
    std::vector<std::string> lines;
    // Declared last, so it is destroyed first: its destructor can still print into `lines`. The
    // lambda holds `this`, so the fixture must stay where it was built.
    PerformanceReport report{0, {.marks = false,
                                 .frames = true,
                                 .clock = clock.clock(),
                                 .print = [this](const std::string& line) { lines.push_back(line); }}};

    void frames(const std::string& screen, int n, double work) {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60);
            report.frame(screen, work, 1.0 / 60);
        }
    }
    std::vector<std::string> linesStarting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& l : lines) {
            if (startsWith(l, prefix)) found.push_back(l);
        }
        return found;
    }
};

TEST(PerformanceReport, ReportsEachScreensFirstFrameApartFromItsSteadyFrames) {
    ReportFixture f;
    f.clock.advance(1);
    f.report.frame("title", 0.120, 0.016);  // the change: a slow frame
    f.frames("title", 10, 0.002);
    // Ten frames are about 0.17 s, far short of a five-second window, so it is this change of
    // screen that prints the title's line.
    f.report.frame("classSelect", 0.045, 0.016);
    f.frames("classSelect", 3, 0.003);

    ASSERT_EQ(f.linesStarting("quorvale: frame 1 on").size(), 2u);
    EXPECT_EQ(f.linesStarting("quorvale: frame 1 on title")[0], "quorvale: frame 1 on title: work 120.00 ms, period 16.00 ms");
    EXPECT_EQ(f.linesStarting("quorvale: frame 1 on classSelect")[0],
              "quorvale: frame 1 on classSelect: work 45.00 ms, period 16.00 ms");
    // The title's steady frames leave the 120 ms frame out.
    const auto titleFrames = f.linesStarting("quorvale: frames on title");
    ASSERT_EQ(titleFrames.size(), 1u);
    EXPECT_TRUE(startsWith(titleFrames[0], "quorvale: frames on title: 10, work median 2.00 p95 2.00 worst 2.00 ms"))
        << titleFrames[0];
    // The screen lines the scripts wait for stay as they were.
    EXPECT_EQ(f.linesStarting("quorvale: screen ").size(), 2u);
    EXPECT_EQ(f.linesStarting("quorvale: screen ")[1], "quorvale: screen classSelect");
}

TEST(PerformanceReport, SumsUpAWholeVisitWhenTheScreenIsLeft) {
    ReportFixture f;
    f.report.frame("playing", 0.05, 0);
    // 12 s of frames: three windows of five seconds, one visit.
    for (int i = 0; i < 720; ++i) {
        f.clock.advance(1.0 / 60);
        // Slow at i = 0, 20 ... 700: 36 of 720 frames, exactly 5%, which puts the 95th percentile
        // right at the edge of the 684 fast ones.
        f.report.frame("playing", i % 20 == 0 ? 0.030 : 0.010, 1.0 / 60);
    }
    // The windows that ended near 5 s and 10 s are printed; the last 2 s are still open.
    EXPECT_EQ(f.linesStarting("quorvale: frames on playing").size(), 2u);
    EXPECT_TRUE(f.linesStarting("quorvale: visit of").empty());
    // Pausing changes the name, and that alone ends the visit to "playing".
    f.report.frame("playing (paused)", 0.02, 1.0 / 60);
    const auto visits = f.linesStarting("quorvale: visit of");
    ASSERT_EQ(visits.size(), 1u);
    // One frame in twenty is slow: the median and the 95th percentile are the fast ones.
    EXPECT_TRUE(startsWith(visits[0], "quorvale: visit of playing: 720 frames, work median 10.00 p95 10.00 worst 30.00 ms"))
        << visits[0];
}

TEST(PerformanceReport, PrintsTheLastVisitAtTheEnd) {
    std::vector<std::string> lines;
    {
        ManualClock clock;
        PerformanceReport report(0, {.frames = true,
                                     .clock = clock.clock(),
                                     .print = [&lines](const std::string& line) { lines.push_back(line); }});
        // The clock stands still, so no window runs out. The first of the five frames is reported
        // apart, which leaves 4 in the visit.
        for (int i = 0; i < 5; ++i) report.frame("results", 0.004, 1.0 / 60);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(startsWith(lines.back(), "quorvale: visit of results: 4 frames, work median 4.00 p95 4.00")) << lines.back();
}

TEST(PerformanceReport, NamesAVisitsSlowestFramesWithWhatTheyDidAndItsMedianDrawing) {
    ReportFixture f;
    f.report.frame("playing", 0.2, 0, {.texturesMade = 1, .roomPictures = 1});  // the change, reported alone
    const struct {
        double work;
        FrameDeeds deeds;
    } frames[] = {
        {0.010, {.quads = 300, .windowLayers = 2}},
        {0.090, {.texturesMade = 2, .texturesNew = 1, .roomPictures = 1, .quads = 300, .windowLayers = 2}},
        {0.011, {.quads = 320, .windowLayers = 2}},
        {0.030, {.layouts = 1, .paints = 3, .quads = 300, .windowLayers = 3}},
        {0.012, {.labelsMade = 1, .quads = 310, .windowLayers = 2}},
        {0.020, {.quads = 280, .windowLayers = 2}},
    };
    for (const auto& fr : frames) {
        f.clock.advance(1.0 / 60);
        f.report.frame("playing", fr.work, 1.0 / 60, fr.deeds);
    }
    f.report.frame("results", 0.01, 1.0 / 60);
    EXPECT_EQ(f.linesStarting("quorvale: frame 1 on playing")[0],
              "quorvale: frame 1 on playing: work 200.00 ms, period 0.00 ms (1 room picture, 1 texture made)");
    // The three slowest of six, slowest first. Deeds with a count of zero are left out, and a
    // frame that only has quads and window layers reads "drawing only".
    EXPECT_EQ(f.linesStarting("quorvale: worst frames of playing"),
              std::vector<std::string>{"quorvale: worst frames of playing: 90.00 ms (1 room picture, 2 textures made, 1 new GPU texture); "
                                       "30.00 ms (1 layout, 3 paints); 20.00 ms (drawing only)"});
    // Sorted, the quads are 280, 300, 300, 300, 310, 320: both middle values are 300.
    EXPECT_EQ(f.linesStarting("quorvale: drawn on playing"),
              std::vector<std::string>{"quorvale: drawn on playing: median 300 quads, 2 window layers, 0.00 megapixels"});
}

TEST(FrameHistogram, PercentilesAreTheSortedRanksToAHundredthOfAMillisecond) {
    FrameHistogram h;
    EXPECT_EQ(h.percentile(0.95), 0);
    for (int i = 1; i <= 100; ++i) h.add(i * 1e-3);  // 1 ... 100 ms
    h.add(-1);                                        // a clock step back counts as nothing
    h.add(5.0);                                       // beyond the last bucket
    EXPECT_EQ(h.count(), 102u);
    // Sorted, the 102 entries are 0, 1 ... 100 and 5000 ms, so the entry at index i is i ms up to
    // 100: index 51 is the median and 96 the 95th percentile.
    EXPECT_NEAR(h.percentile(0.5), 0.051, 1e-9);
    EXPECT_NEAR(h.percentile(0.95), 0.096, 1e-9);
    EXPECT_DOUBLE_EQ(h.percentile(1), 5.0);
    EXPECT_DOUBLE_EQ(h.worst(), 5.0);
    h.clear();
    EXPECT_EQ(h.count(), 0u);
    EXPECT_EQ(h.percentile(0.5), 0);

    // Frames of a few milliseconds are told apart that a tenth of a millisecond would not.
    for (const double ms : {3.456, 3.461, 3.538, 3.544}) h.add(ms * 1e-3);
    // To a hundredth the four values are 3.46, 3.46, 3.54 and 3.54 ms; to a tenth they would all
    // be 3.5.
    EXPECT_NEAR(h.percentile(0.25), 0.00346, 1e-9);
    EXPECT_NEAR(h.percentile(0.5), 0.00354, 1e-9);
}

}  // namespace
}  // namespace qv::ui
