#include "ui/shell/PerformanceReport.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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

std::string format(const char* pattern, ...) {
    char line[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}

}  // namespace

void FrameHistogram::add(double seconds) {
    const double s = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    const auto i = static_cast<std::size_t>(std::min(std::round(s / kBucketSeconds), double(kBuckets - 1)));
    ++buckets_[i];
    ++count_;
    worst_ = std::max(worst_, s);
}

void FrameHistogram::clear() { *this = FrameHistogram(); }

double FrameHistogram::percentile(double fraction) const {
    if (count_ == 0) return 0;
    // The same rank as the sorted list's percentile above; a frame counts as its time rounded
    // to its bucket.
    const auto rank = static_cast<std::uint64_t>(std::clamp(fraction, 0.0, 1.0) * double(count_ - 1) + 0.5);
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
        seen += buckets_[i];
        if (seen > rank) return i + 1 < kBuckets ? std::min(double(i) * kBucketSeconds, worst_) : worst_;
    }
    return worst_;
}

PerformanceReport::PerformanceReport(double entry)
    : PerformanceReport(entry, {.marks = environmentSet("QUORVALE_STARTUP_REPORT"),
                                .frames = environmentSet("QUORVALE_FRAME_REPORT")}) {}

PerformanceReport::PerformanceReport(double entry, Options options) : entry_(entry), options_(std::move(options)) {
    if (!options_.clock) options_.clock = steadySeconds;
}

PerformanceReport::~PerformanceReport() {
    if (!options_.frames) return;
    printWindow();
    printVisit();
}

void PerformanceReport::print(const std::string& line) const {
    if (options_.print) {
        options_.print(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void PerformanceReport::mark(const char* what) const {
    if (!options_.marks) return;
    print(format("quorvale: %s after %.1f ms (main thread cpu %.1f ms, wall clock %.3f s)", what,
                 (options_.clock() - entry_) * 1000, threadCpuMilliseconds(), wallSeconds()));
}

void PerformanceReport::frame(const std::string& screen, double work, double period) {
    if (!options_.frames) return;
    const double now = options_.clock();
    if (screen != screen_) {
        printWindow();
        printVisit();
        screen_ = screen;
        since_ = now;
        print("quorvale: screen " + screen_);
        // The frame that shows a screen carries the change (the new screen built, laid out and
        // drawn): reported alone, so the change's cost is seen without blurring the steady one.
        print(format("quorvale: frame 1 on %s: work %.2f ms, period %.2f ms", screen_.c_str(), work * 1000,
                     period * 1000));
        return;
    }
    work_.push_back(work);
    period_.push_back(period);
    visitWork_.add(work);
    visitPeriod_.add(period);
    if (now - since_ >= kFrameReportSeconds) {
        printWindow();
        since_ = now;
    }
}

void PerformanceReport::printWindow() {
    if (!work_.empty()) {
        std::sort(work_.begin(), work_.end());
        std::sort(period_.begin(), period_.end());
        print(format("quorvale: frames on %s: %zu, work median %.2f p95 %.2f worst %.2f ms, "
                     "period median %.2f p95 %.2f worst %.2f ms",
                     screen_.c_str(), work_.size(), percentile(work_, 0.5) * 1000, percentile(work_, 0.95) * 1000,
                     work_.back() * 1000, percentile(period_, 0.5) * 1000, percentile(period_, 0.95) * 1000,
                     period_.back() * 1000));
    }
    work_.clear();
    period_.clear();
}

void PerformanceReport::printVisit() {
    if (visitWork_.count() > 0) {
        print(format("quorvale: visit of %s: %llu frames, work median %.1f p95 %.1f worst %.2f ms, "
                     "period median %.1f p95 %.1f worst %.2f ms",
                     screen_.c_str(), static_cast<unsigned long long>(visitWork_.count()),
                     visitWork_.percentile(0.5) * 1000, visitWork_.percentile(0.95) * 1000, visitWork_.worst() * 1000,
                     visitPeriod_.percentile(0.5) * 1000, visitPeriod_.percentile(0.95) * 1000,
                     visitPeriod_.worst() * 1000));
    }
    visitWork_.clear();
    visitPeriod_.clear();
}

}  // namespace qv::ui
