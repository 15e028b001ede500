/*
 * Adds a ring buffer sink to an existing logger and takes it away again on destruction, so a test
 * can search the messages logged in between.
 */
#pragma once

#include "NorviQuillonKit/Shim/Log/ShimLog.h"

#include <spdlog/sinks/ringbuffer_sink.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kadro::shim::testing {

// Collects what one of the plug-in's channels logs while it lives.
class LogCapture {
public:
    explicit LogCapture(spdlog::logger& log) : log_(log), sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)) {
        // Keeps the message text alone, without time or level, so lines can be compared exactly.
        sink_->set_pattern("%v");
        log_.sinks().push_back(sink_);
    }
    ~LogCapture() {
        auto& sinks = log_.sinks();
        // Removes only its own sink, found by pointer.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::vector<std::string> lines() const { return sink_->last_formatted(); }
    size_t count(const std::string& part) const {
        const auto all = lines();
        return std::count_if(all.begin(), all.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

private:
    // Held by reference, so the logger must outlive the capture.
    spdlog::logger& log_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace kadro::shim::testing
