/*
 * Builds each request error with its message and stores whatever detail belongs to its case,
 * leaving the other details at their defaults.
 */
#include "NorviQuillonKit/Quillon/PanelTaskRequestError.h"

namespace quillon {

PanelTaskRequestError PanelTaskRequestError::emptyTrackIdentifier(std::size_t index) {
    PanelTaskRequestError error(Case::emptyTrackIdentifier,
                                "track identifier " + std::to_string(index) + " is empty");
    error.index_ = index;
    return error;
}

PanelTaskRequestError PanelTaskRequestError::embeddedNUL(std::string field) {
    // The message copies `field` here, before the move below takes its contents.
    PanelTaskRequestError error(Case::embeddedNUL, field + " contains a NUL byte");
    error.field_ = std::move(field);
    return error;
}

PanelTaskRequestError PanelTaskRequestError::directoryNotAbsoluteFileURL(PanelURL url) {
    // Copied while `url` is still whole, since it is moved from below; an empty scheme gives "no
    // scheme is not an absolute file directory".
    const std::string scheme = url.scheme().empty() ? "no scheme" : url.scheme();
    PanelTaskRequestError error(Case::directoryNotAbsoluteFileURL,
                                scheme + " is not an absolute file directory");
    error.url_ = std::move(url);
    return error;
}

PanelTaskRequestError PanelTaskRequestError::noTargetTracks() {
    return {Case::noTargetTracks, "the task named no target track"};
}

} // namespace quillon
