/*
 * Collects frame times by screen and prints them as text lines, together with timed marks of the
 * start. `frame` feeds two sets of figures: plain lists that `printWindow` empties every few
 * seconds, and histograms, draw counts and worst frames that last until `printVisit`. A change of
 * screen and the destructor flush both, the window first, while `screen_` still names the screen
 * they belong to. With their option off, `mark` and `frame` return at once.
 */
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
// The pixels a frame drew go into a histogram of seconds: one of its buckets is 10 000 pixels.
constexpr double kPixelsAsSeconds = FrameHistogram::kBucketSeconds / 1e4;

// Unset, empty and exactly "0" mean off; anything else, even "false", means on.
bool environmentSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::string(v) != "0";
}

// Counts the calling thread's processor time, so a mark describes the main thread only when it is
// made there.
double threadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The system clock, since other processes can compare it with their own readings; the steady
// clock's starting point is arbitrary.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The value below which `fraction` of the sorted values lie.
double percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    // Adding 0.5 before the cast rounds to the nearest rank. With 10 values, 0.95 gives 8.55 +
    // 0.5, index 9, the largest; 0.5 gives 4.5 + 0.5, index 5, the upper of the two middle values.
    const auto i = static_cast<std::size_t>(fraction * double(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

std::string format(const char* pattern, ...) {
    char line[512];
    va_list args;
    va_start(args, pattern);
    // Output longer than 511 characters is cut, not overrun. Text of open length, such as the list
    // of worst frames, is therefore joined on outside this function.
    std::vsnprintf(line, sizeof line, pattern, args);
    va_end(args);
    return line;
}

// "1 layout", "2 layouts".
std::string count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

// Quads, window layers and pixels are left out, so a frame that only drew gives an empty string,
// which the callers test for.
std::string FrameDeeds::describe() const {
    std::string out;
    const auto add = [&out](int n, const char* one, const char* many) {
        if (n <= 0) return;
        if (!out.empty()) out += ", ";
        out += count(n, one, many);
    };
    add(roomPictures, "room picture", "room pictures");
    add(texturesMade, "texture made", "textures made");
    add(texturesNew, "new GPU texture", "new GPU textures");
    add(labelsMade, "label made", "labels made");
    add(layouts, "layout", "layouts");
    add(paints, "paint", "paints");
    return out;
}

void FrameHistogram::add(double seconds) {
    // Negative, infinite and NaN times count as zero: they have no bucket, and casting them to an
    // index would be undefined.
    const double s = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // The limit is applied while the value is still a double, so a huge time cannot overflow the
    // cast. A frame of 0.01667 s goes to bucket 1667, one of 0.8 s to the last, 49999.
    const auto i = static_cast<std::size_t>(std::min(std::round(s / kBucketSeconds), double(kBuckets - 1)));
    if (i >= buckets_.size()) buckets_.resize(i + 1);
    ++buckets_[i];
    ++count_;
    // Kept exact, not rounded to a bucket; `percentile` relies on it.
    worst_ = std::max(worst_, s);
}

void FrameHistogram::clear() { *this = FrameHistogram(); }

double FrameHistogram::percentile(double fraction) const {
    if (count_ == 0) return 0;
    // The same rank as the sorted list's percentile above; a frame counts as its time rounded
    // to its bucket.
    const auto rank = static_cast<std::uint64_t>(std::clamp(fraction, 0.0, 1.0) * double(count_ - 1) + 0.5);
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
        seen += buckets_[i];
        // The rank counts from zero, hence the strict comparison: with frames in buckets 5, 5 and
        // 9 the median has rank 1, and bucket 5 brings `seen` to 2. Rounding up must not report
        // more than the slowest frame, so 0.016668 s, stored as 0.01667, comes back as 0.016668.
        // The last bucket has no upper end, so it answers with the worst time.
        if (seen > rank) return i + 1 < kBuckets ? std::min(double(i) * kBucketSeconds, worst_) : worst_;
    }
    return worst_;
}

PerformanceReport::PerformanceReport(double entry)
    : PerformanceReport(entry, {.marks = environmentSet("QUORVALE_STARTUP_REPORT"),
                                .frames = environmentSet("QUORVALE_FRAME_REPORT")}) {}

PerformanceReport::PerformanceReport(double entry, Options options) : entry_(entry), options_(std::move(options)) {
    // Filled in once here, so `mark` and `frame` can call the clock without testing it.
    if (!options_.clock) options_.clock = steadySeconds;
}

PerformanceReport::~PerformanceReport() {
    // The last screen has no successor to flush it, so its figures are printed here.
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

void PerformanceReport::frame(const std::string& screen, double work, double period, const FrameDeeds& deeds) {
    if (!options_.frames) return;
    const double now = options_.clock();
    // `screen_` starts empty, so the first named screen also counts as a change; the two flushes
    // then find nothing to print.
    if (screen != screen_) {
        printWindow();
        printVisit();
        screen_ = screen;
        since_ = now;
        print("quorvale: screen " + screen_);
        // The frame that shows a screen carries the change (the new screen built, laid out and
        // drawn): reported alone, so the change's cost is seen without blurring the steady one.
        const std::string did = deeds.describe();
        print(format("quorvale: frame 1 on %s: work %.2f ms, period %.2f ms", screen_.c_str(), work * 1000,
                     period * 1000) +
              (did.empty() ? "" : " (" + did + ")"));
        return;
    }
    work_.push_back(work);
    period_.push_back(period);
    visitWork_.add(work);
    visitPeriod_.add(period);
    ++visitDrawn_[{deeds.quads, deeds.windowLayers}];
    // One pixel counts as 1e-9 s: 2,073,600 pixels become 0.0020736 s, bucket 207. `printVisit`
    // divides by the same factor to get pixels back.
    visitPixels_.add(double(deeds.pixelsDrawn) * kPixelsAsSeconds);
    // The size test comes first, so `back()` is never called on an empty list. The list stays
    // sorted downwards: with 9, 7 and 5 ms held, a frame of 8 ms goes in second and the 5 drops
    // off.
    if (worst_.size() < kWorstFramesNamed || work > worst_.back().first) {
        const auto at = std::find_if(worst_.begin(), worst_.end(), [work](const auto& w) { return w.first < work; });
        worst_.insert(at, {work, deeds});
        if (worst_.size() > kWorstFramesNamed) worst_.pop_back();
    }
    // Tested only when a frame arrives, so a window can run longer than the interval if frames
    // stop coming.
    if (now - since_ >= kFrameReportSeconds) {
        printWindow();
        since_ = now;
    }
}

void PerformanceReport::printWindow() {
    if (!work_.empty()) {
        // Sorting in place is fine as the lists are cleared below. Each is sorted on its own, so
        // the worst work and the worst period may come from different frames.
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
        // The median frame's drawing, by quads then window layers.
        const std::uint64_t half = (visitWork_.count() - 1) / 2;
        std::uint64_t seen = 0;
        // The map runs in order of quads, then layers, so adding up its counts finds the middle
        // frame. With 4 frames `half` is 1: one frame at 10 quads is passed over, and three at 12
        // give the median 12.
        for (const auto& [drawn, frames] : visitDrawn_) {
            seen += frames;
            if (seen <= half) continue;
            // The pixel median is taken separately and need not belong to the frame whose quads
            // are printed.
            print(format("quorvale: drawn on %s: median %d quads, %d window layers, %.2f megapixels", screen_.c_str(),
                         drawn.first, drawn.second, visitPixels_.percentile(0.5) / kPixelsAsSeconds * 1e-6));
            break;
        }
        std::string worst;
        for (const auto& [work, deeds] : worst_) {
            const std::string did = deeds.describe();
            worst += (worst.empty() ? "" : "; ") + format("%.2f ms", work * 1000) + " (" +
                     (did.empty() ? std::string("drawing only") : did) + ")";
        }
        print("quorvale: worst frames of " + screen_ + ": " + worst);
        // Last: the scripts wait for this line to read the visit's figures.
        print(format("quorvale: visit of %s: %llu frames, work median %.2f p95 %.2f worst %.2f ms, "
                     "period median %.2f p95 %.2f worst %.2f ms",
                     screen_.c_str(), static_cast<unsigned long long>(visitWork_.count()),
                     visitWork_.percentile(0.5) * 1000, visitWork_.percentile(0.95) * 1000, visitWork_.worst() * 1000,
                     visitPeriod_.percentile(0.5) * 1000, visitPeriod_.percentile(0.95) * 1000,
                     visitPeriod_.worst() * 1000));
    }
    // Cleared even when nothing was printed, so the next screen's visit starts from zero.
    visitWork_.clear();
    visitPeriod_.clear();
    visitDrawn_.clear();
    visitPixels_.clear();
    worst_.clear();
}

}  // namespace qv::ui
