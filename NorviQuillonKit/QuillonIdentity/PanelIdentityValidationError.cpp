#include "NorviQuillonKit/QuillonIdentity/PanelIdentityValidationError.h"

#include <fmt/format.h>

namespace quillon {

using E = PanelIdentityValidationError;

E E::emptyField(std::string field) {
    return {Case::emptyField, std::move(field), {}, {}, {}};
}
E E::invalidReverseDNSIdentifier(std::string field, std::string value) {
    return {Case::invalidReverseDNSIdentifier, std::move(field), std::move(value), {}, {}};
}
E E::invalidText(std::string field, std::string value) {
    return {Case::invalidText, std::move(field), std::move(value), {}, {}};
}
E E::invalidFileName(std::string field, std::string value) {
    return {Case::invalidFileName, std::move(field), std::move(value), {}, {}};
}
E E::invalidSize(std::string field, PanelSize size) {
    return {Case::invalidSize, std::move(field), {}, size, {}};
}
E E::minimumSizeExceedsDefaultSize(PanelSize minimum, PanelSize defaultSize) {
    return {Case::minimumSizeExceedsDefaultSize, {}, {}, minimum, defaultSize};
}

E::PanelIdentityValidationError(Case kind, std::string field, std::string value, PanelSize size,
                                PanelSize defaultSize)
    : kind_(kind), field_(std::move(field)), value_(std::move(value)), size_(size), defaultSize_(defaultSize),
      text_(description()) {}

std::string E::description() const {
    switch (kind_) {
    case Case::emptyField:
        return fmt::format("emptyField(field: \"{}\")", field_);
    case Case::invalidReverseDNSIdentifier:
        return fmt::format("invalidReverseDNSIdentifier(field: \"{}\", value: \"{}\")", field_, value_);
    case Case::invalidText:
        return fmt::format("invalidText(field: \"{}\", value: \"{}\")", field_, value_);
    case Case::invalidFileName:
        return fmt::format("invalidFileName(field: \"{}\", value: \"{}\")", field_, value_);
    case Case::invalidSize:
        return fmt::format("invalidSize(field: \"{}\", size: {})", field_, size_.description());
    case Case::minimumSizeExceedsDefaultSize:
        return fmt::format("minimumSizeExceedsDefaultSize(minimum: {}, defaultSize: {})", size_.description(),
                           defaultSize_.description());
    }
    return "PanelIdentityValidationError";
}

} // namespace quillon
