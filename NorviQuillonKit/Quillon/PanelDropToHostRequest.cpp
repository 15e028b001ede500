/*
 * Builds a host drop and converts it to and from JSON, with decoded values passing through the
 * checking constructor too.
 */
#include "NorviQuillonKit/Quillon/PanelDropToHostRequest.h"

#include "NorviQuillonKit/Quillon/PanelTaskRequestRules.h"

namespace quillon {

PanelDropToHostRequest::PanelDropToHostRequest(PanelHostEditMode hostEditMode, std::string dragData)
    : hostEditMode_(hostEditMode), dragData_(std::move(dragData)) {
    // Checks the member, because the parameter has already been moved from.
    PanelTaskRequestRules::noNUL(dragData_, "drag_data");
}

kadro::Json PanelDropToHostRequest::toJson() const {
    kadro::KeyedEncoder e;
    e("hostEditMode", hostEditMode_);
    e("dragData", dragData_);
    return e.json();
}

PanelDropToHostRequest PanelDropToHostRequest::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    // The keys must match those written by toJson.
    return {d.required<PanelHostEditMode>("hostEditMode"), d.required<std::string>("dragData")};
}

} // namespace quillon
