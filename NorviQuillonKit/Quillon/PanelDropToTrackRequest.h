/*
 * Holds the target tracks, edit mode, sample position and drag data as one value without setters.
 * The constructor refuses an empty list, so tracks() has at least one entry after construction.
 */
#pragma once
#include "NorviQuillonKit/Quillon/PanelHostEditMode.h"
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"
#include "NorviQuillonKit/Quillon/PanelTrackTarget.h"

#include <vector>

namespace quillon {

// A drop onto one or more tracks. Checked at creation: throws QuillonError.
class PanelDropToTrackRequest {
public:
    static constexpr PanelTaskFamily family = PanelTaskFamily::dropToTrack;

    // Takes the list and the string by value and moves them into the members; pass temporaries or
    // std::move to avoid copies.
    PanelDropToTrackRequest(std::vector<PanelTrackTarget> tracks, PanelHostEditMode hostEditMode,
                            std::int64_t timeSamples, std::string dragData);

    const std::vector<PanelTrackTarget>& tracks() const { return tracks_; }
    const PanelHostEditMode& hostEditMode() const { return hostEditMode_; }
    std::int64_t timeSamples() const { return timeSamples_; }
    const std::string& dragData() const { return dragData_; }

    kadro::Json toJson() const;
    static PanelDropToTrackRequest fromJson(const kadro::Json& json, const std::string& path);

    // Track order counts: the same tracks listed in another order compare unequal.
    friend bool operator==(const PanelDropToTrackRequest&, const PanelDropToTrackRequest&) = default;

private:
    std::vector<PanelTrackTarget> tracks_;
    PanelHostEditMode hostEditMode_;
    std::int64_t timeSamples_;
    std::string dragData_;
};

} // namespace quillon
