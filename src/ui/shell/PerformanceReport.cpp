#include "ui/shell/PerformanceReport.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/dispatch/Clock.h"

namespace qv::ui {

namespace {

constexpr double kFrameReportSeconds = 5;

bool environmentSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

double threadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The value below which `fraction` of the sorted values lie.
double percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const auto i = static_cast<std::size_t>(fraction * double(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace

PerformanceReport::PerformanceReport(double entry)
    : entry_(entry),
      marks_(environmentSet("QUORVALE_STARTUP_REPORT")),
      frames_(environmentSet("QUORVALE_FRAME_REPORT")) {}

void PerformanceReport::mark(const char* what) const {
    if (!marks_) return;
    std::fprintf(stderr, "quorvale: %s after %.1f ms (main thread cpu %.1f ms, wall clock %.3f s)\n", what,
                 (steadySeconds() - entry_) * 1000, threadCpuMilliseconds(), wallSeconds());
}

void PerformanceReport::frame(const std::string& screen, double work, double period) {
    if (!frames_) return;
    const double now = steadySeconds();
    if (screen != screen_) {
        printFrames();
        screen_ = screen;
        since_ = now;
        std::fprintf(stderr, "quorvale: screen %s\n", screen_.c_str());
        return;  // a screen's first frame carries the change, not the screen's steady cost
    }
    work_.push_back(work);
    period_.push_back(period);
    if (now - since_ >= kFrameReportSeconds) {
        printFrames();
        since_ = now;
    }
}

void PerformanceReport::printFrames() {
    if (!work_.empty()) {
        std::sort(work_.begin(), work_.end());
        std::sort(period_.begin(), period_.end());
        std::fprintf(stderr,
                     "quorvale: frames on %s: %zu, work median %.2f p95 %.2f worst %.2f ms, "
                     "period median %.2f p95 %.2f worst %.2f ms\n",
                     screen_.c_str(), work_.size(), percentile(work_, 0.5) * 1000, percentile(work_, 0.95) * 1000,
                     work_.back() * 1000, percentile(period_, 0.5) * 1000, percentile(period_, 0.95) * 1000,
                     period_.back() * 1000);
    }
    work_.clear();
    period_.clear();
}

}  // namespace qv::ui
