#pragma once

#include <string>
#include <vector>

namespace qv::ui {

// What `quorvale` says about its own speed on stderr, for the measurement scripts:
// QUORVALE_STARTUP_REPORT=1 prints a mark at each step of the start (milliseconds since the
// process entry, the main thread's processor time, and the wall clock so a script can add
// the time before the entry); QUORVALE_FRAME_REPORT=1 prints the frame times of each screen
// every few seconds (median, 95th percentile and worst of the work and the period) and a
// line whenever another screen shows.
class PerformanceReport {
public:
    // Reads the environment; `entry` is the steady clock at the process entry.
    explicit PerformanceReport(double entry);

    void mark(const char* what) const;
    // One frame shown on `screen`: its work and the time since the frame before, in seconds.
    void frame(const std::string& screen, double work, double period);

private:
    void printFrames();

    double entry_;
    bool marks_ = false;
    bool frames_ = false;
    std::string screen_;
    std::vector<double> work_, period_;
    double since_ = 0;
};

}  // namespace qv::ui
