/*
 * Holds an edit mode, a position in samples and drag data as a value without setters, checked once
 * on construction.
 */
#pragma once
#include "NorviQuillonKit/Quillon/PanelHostEditMode.h"
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"

#include <cstdint>
#include <string>

namespace quillon {

// A drop onto the timeline. Checked at creation: throws QuillonError.
class PanelDropToTimelineRequest {
public:
    static constexpr PanelTaskFamily family = PanelTaskFamily::dropToTimeline;

    // The position is a signed 64-bit count of samples, not seconds: at 48000 Hz, 96000 means two
    // seconds.
    PanelDropToTimelineRequest(PanelHostEditMode hostEditMode, std::int64_t timeSamples,
                               std::string dragData);

    const PanelHostEditMode& hostEditMode() const { return hostEditMode_; }
    std::int64_t timeSamples() const { return timeSamples_; }
    const std::string& dragData() const { return dragData_; }

    kadro::Json toJson() const;
    static PanelDropToTimelineRequest fromJson(const kadro::Json& json, const std::string& path);

    // Memberwise, so requests that differ by a single sample are unequal.
    friend bool operator==(const PanelDropToTimelineRequest&, const PanelDropToTimelineRequest&) = default;

private:
    PanelHostEditMode hostEditMode_;
    std::int64_t timeSamples_;
    std::string dragData_;
};

} // namespace quillon
