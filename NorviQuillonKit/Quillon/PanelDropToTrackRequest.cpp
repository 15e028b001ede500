/*
 * Builds a drop onto a list of tracks and converts it to and from JSON. Construction, also when
 * decoding, demands at least one track, each with a usable identifier.
 */
#include "NorviQuillonKit/Quillon/PanelDropToTrackRequest.h"

#include "NorviQuillonKit/Quillon/PanelTaskRequestRules.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

namespace quillon {

PanelDropToTrackRequest::PanelDropToTrackRequest(std::vector<PanelTrackTarget> tracks,
                                                 PanelHostEditMode hostEditMode, std::int64_t timeSamples,
                                                 std::string dragData)
    : tracks_(std::move(tracks)), hostEditMode_(hostEditMode), timeSamples_(timeSamples),
      dragData_(std::move(dragData)) {
    if (tracks_.empty()) throw QuillonError::noTargetTracks();
    // Stops at the first bad track and reports its zero-based index: identifiers "a" and "" throw
    // emptyTrackIdentifier(1). Repeated identifiers are not looked for, and the list keeps its
    // order.
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].identifier.empty()) throw QuillonError::emptyTrackIdentifier(i);
        PanelTaskRequestRules::noNUL(tracks_[i].identifier, "track_id");
    }
    // Runs last, so a bad track is reported ahead of bad drag data.
    PanelTaskRequestRules::noNUL(dragData_, "drag_data");
}

kadro::Json PanelDropToTrackRequest::toJson() const {
    kadro::KeyedEncoder e;
    e("tracks", tracks_);
    e("hostEditMode", hostEditMode_);
    e("timeSamples", timeSamples_);
    e("dragData", dragData_);
    return e.json();
}

PanelDropToTrackRequest PanelDropToTrackRequest::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    return {d.required<std::vector<PanelTrackTarget>>("tracks"),
            d.required<PanelHostEditMode>("hostEditMode"), d.required<std::int64_t>("timeSamples"),
            d.required<std::string>("dragData")};
}

} // namespace quillon
