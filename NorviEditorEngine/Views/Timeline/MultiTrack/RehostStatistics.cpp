/*
 * Sums up re-hosts and logs them from within record, so a window that has run its second is
 * written out only when the next re-host arrives.
 */
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RehostStatistics.h"

#include "KadroShared/Core/Utils/LogChannel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace norvi::editor {

namespace {

std::string withTwoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

void RehostStatistics::record(double now, double elapsed, bool lanes, bool gutter) {
    // Zero marks that no window is open.
    if (windowStart_ == 0) windowStart_ = now;
    ++count_;
    lanesCount_ += lanes;
    gutterCount_ += gutter;
    total_ += elapsed;
    max_ = std::max(max_, elapsed);
    // Records at 10.0, 10.4 and 11.2 log on the third as 3x/1.20s; times of 4, 2 and 6 ms give avg
    // 4.00, max 6.00.
    if (now - windowStart_ < 1.0) return;
    static const kadro::LogChannel log("NorviEditorEngine", "rehost-perf");
    log.info("rehost: " + std::to_string(count_) + "x/" + withTwoDecimals(now - windowStart_) + "s (lanes " +
             std::to_string(lanesCount_) + ", gutter " + std::to_string(gutterCount_) + ") avg " +
             withTwoDecimals(total_ * 1000 / double(count_)) + "ms max " + withTwoDecimals(max_ * 1000) +
             "ms");
    windowStart_ = 0;
    count_ = lanesCount_ = gutterCount_ = 0;
    total_ = max_ = 0;
}

} // namespace norvi::editor
