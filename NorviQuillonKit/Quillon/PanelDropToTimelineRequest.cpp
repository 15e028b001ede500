/*
 * Builds a timeline drop at a sample position and converts it to and from JSON. The constructor is
 * the one place that checks, and fromJson goes through it.
 */
#include "NorviQuillonKit/Quillon/PanelDropToTimelineRequest.h"

#include "NorviQuillonKit/Quillon/PanelTaskRequestRules.h"

namespace quillon {

PanelDropToTimelineRequest::PanelDropToTimelineRequest(PanelHostEditMode hostEditMode,
                                                       std::int64_t timeSamples, std::string dragData)
    : hostEditMode_(hostEditMode), timeSamples_(timeSamples), dragData_(std::move(dragData)) {
    // Only the drag data is checked here; timeSamples is stored as given.
    PanelTaskRequestRules::noNUL(dragData_, "drag_data");
}

kadro::Json PanelDropToTimelineRequest::toJson() const {
    kadro::KeyedEncoder e;
    e("hostEditMode", hostEditMode_);
    e("timeSamples", timeSamples_);
    e("dragData", dragData_);
    return e.json();
}

PanelDropToTimelineRequest PanelDropToTimelineRequest::fromJson(const kadro::Json& json,
                                                                const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    // Braces evaluate left to right, so with several bad fields the leftmost is met first.
    return {d.required<PanelHostEditMode>("hostEditMode"), d.required<std::int64_t>("timeSamples"),
            d.required<std::string>("dragData")};
}

} // namespace quillon
