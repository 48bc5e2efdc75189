#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dispatch/Clock.h"

namespace qv::ui {

// Frame times kept as counts in buckets of a hundredth of a millisecond (each time rounded to
// one): a screen left open for hours is summed up without keeping every frame, and a median
// frame of a few milliseconds is told to within a third of a percent.
class FrameHistogram {
public:
    static constexpr double kBucketSeconds = 1e-5;
    static constexpr std::size_t kBuckets = 50000;  // up to half a second; slower frames share the last

    void add(double seconds);
    void clear();
    std::uint64_t count() const { return count_; }
    // The time below which `fraction` of the frames lie, to the nearest bucket, in seconds.
    double percentile(double fraction) const;
    double worst() const { return worst_; }

private:
    // As many buckets as the slowest frame so far needs.
    std::vector<std::uint32_t> buckets_;
    std::uint64_t count_ = 0;
    double worst_ = 0;
};

// What one frame did beyond drawing what it showed: a slow frame is explained by these.
struct FrameDeeds {
    int texturesMade = 0;   // pictures uploaded as textures
    int texturesNew = 0;    // GPU textures made afresh (for those or others), not reused
    int labelsMade = 0;     // label texts drawn into textures
    int roomPictures = 0;   // room pictures drawn while the frame waited
    int layouts = 0;        // interface trees laid out
    int paints = 0;         // interface pictures painted
    // What was drawn: quads, and among them those covering half the window or more.
    int quads = 0;
    int windowLayers = 0;
    long long pixelsDrawn = 0;

    // "2 textures made, 1 new GPU texture, 1 layout", or empty when it did nothing but draw.
    std::string describe() const;
};

// What `quorvale` says about its own speed on stderr, for the measurement scripts:
// QUORVALE_STARTUP_REPORT=1 prints a mark at each step of the start (milliseconds since the
// process entry, the main thread's processor time, and the wall clock so a script can add
// the time before the entry); QUORVALE_FRAME_REPORT=1 prints, for the frames of each screen:
//   "screen NAME"                       when another screen shows;
//   "frame 1 on NAME: work ..."         that screen's first frame, which carries the change;
//   "frames on NAME: N, work ..."       every few seconds, the frames since the last such line;
//   "drawn on NAME: ..."                when the screen is left (or the report ends), the
//                                       median quads drawn and the window-sized layers among
//                                       them (the bare program's case to compare with);
//   "worst frames of NAME: ..."         then the slowest frames of the visit and what each did;
//   "visit of NAME: N frames, work ..." and last every frame of the visit but its first.
class PerformanceReport {
public:
    struct Options {
        bool marks = false;
        bool frames = false;
        Clock clock;                                    // steadySeconds when empty
        std::function<void(const std::string&)> print;  // one line without its newline; stderr when empty
    };
    // Reads the environment; `entry` is the steady clock at the process entry.
    explicit PerformanceReport(double entry);
    PerformanceReport(double entry, Options options);
    ~PerformanceReport();
    PerformanceReport(const PerformanceReport&) = delete;
    PerformanceReport& operator=(const PerformanceReport&) = delete;

    void mark(const char* what) const;
    // One frame shown on `screen`: its work and the time since the frame before, in seconds.
    void frame(const std::string& screen, double work, double period, const FrameDeeds& deeds = {});

    // How many of a visit's slowest frames are named when it ends.
    static constexpr std::size_t kWorstFramesNamed = 3;

private:
    void printWindow();
    void printVisit();
    void print(const std::string& line) const;

    double entry_;
    Options options_;
    std::string screen_;
    std::vector<double> work_, period_;
    FrameHistogram visitWork_, visitPeriod_;
    // Frames of the visit by their quads and window layers drawn, and the pixels they drew.
    std::map<std::pair<int, int>, std::uint64_t> visitDrawn_;
    FrameHistogram visitPixels_;
    std::vector<std::pair<double, FrameDeeds>> worst_;  // slowest first
    double since_ = 0;
};

}  // namespace qv::ui
