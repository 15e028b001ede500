/*
 * Turns captures, screens, identifies and resets into text lines in `calls`, in order of arrival,
 * and also keeps a capture's properties as JSON. Tests can thus check either the sequence of calls
 * or the values sent with one event. One mutex guards both lists inside the methods, but code that
 * reads the public fields directly has to lock it itself.
 */
#pragma once
// Test-only: an analytics sink that keeps every call as a line ("capture <event> <properties>").
#include "NorviAnalyticsKit/AnalyticsSink.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <mutex>
#include <string>
#include <vector>

namespace kadro::testing {

struct RecordingAnalyticsSink final : norvi::analytics::AnalyticsSink {
    std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<Json> captured; // {"event", "properties"} of each capture

    void record(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    void capture(const std::string& event, const AnalyticsProperties& properties) override {
        {
            // This scope ends before `record` runs because `record` locks the same mutex, and a
            // std::mutex cannot be locked twice by one thread.
            std::lock_guard lock(mutex);
            captured.push_back(Json{{"event", event}, {"properties", Json(properties)}});
        }
        record("capture " + event + " " + Json(properties).dump());
    }
    void screen(const std::string& name, const AnalyticsProperties&) override { record("screen " + name); }
    void identify(const std::string& userID, const AnalyticsProperties& properties) override {
        record("identify " + userID + " " + Json(properties).dump());
    }
    void reset() override { record("reset"); }
    void registerProperties(const AnalyticsProperties&) override {}

    // The captures of `event` so far.
    std::vector<Json> events(const std::string& event) {
        std::lock_guard lock(mutex);
        // Copies are returned, so later captures don't disturb the result; an event not seen gives
        // an empty list.
        std::vector<Json> out;
        for (const auto& c : captured)
            if (c["event"] == event) out.push_back(c["properties"]);
        return out;
    }
};

} // namespace kadro::testing
