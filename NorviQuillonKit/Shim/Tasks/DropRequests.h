/*
 * Plain data that the drop parsers fill in, wrapped in Parsed so that a refusal travels back as a
 * value and not as an exception.
 */
#pragma once

#include "NorviQuillonKit/Shim/Tasks/HostEditMode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro::shim::QuillonTask {

struct TrackTarget {
    std::string identifier;
    uint32_t stemFormatRawValue = 0;
    friend bool operator==(const TrackTarget&, const TrackTarget&) = default;
};

struct DropToTrackRequest {
    std::vector<TrackTarget> tracks;
    HostEditMode hostEditMode;
    int64_t timeSamples = 0;
    std::string dragData;
};

struct DropToTimelineRequest {
    HostEditMode hostEditMode;
    int64_t timeSamples = 0;
    std::string dragData;
};

struct DropToHostRequest {
    HostEditMode hostEditMode;
    std::string dragData;
};

struct DropToFileRequest {
    // Unset when the task named no directory, otherwise an absolute path.
    std::optional<std::string> directory;
    std::string dragData;
};

// A parser's answer: the request, or the refusal message.
template <class Request>
struct Parsed {
    // Check this before using request; message is filled only on a refusal.
    bool ok = false;
    Request request;
    std::string message;
};

}  // namespace kadro::shim::QuillonTask
