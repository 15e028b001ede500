/*
 * Builds the message for a path error once, at construction, so that what() only has to return it.
 */
#include "NorviQuillonKit/QuillonWire/PanelPathError.h"

#include <fmt/format.h>

namespace quillon {

PanelPathError::PanelPathError(Case kind, std::string field, std::string value,
                               std::filesystem::path location)
    : kind_(kind), field_(std::move(field)), value_(std::move(value)), location_(std::move(location)) {
    // Formats from the members, because the parameters have already been moved from. Each kind
    // prints just the data it uses.
    switch (kind_) {
    case Case::unsafeComponent:
        text_ = fmt::format("unsafeComponent(field: \"{}\", value: \"{}\")", field_, value_);
        break;
    case Case::pathOutsideRoot:
        text_ = fmt::format("pathOutsideRoot({})", location_.string());
        break;
    case Case::socketPathTooLong:
        text_ = fmt::format("socketPathTooLong({})", location_.string());
        break;
    }
}

} // namespace quillon
