#include "NorviQuillonKit/QuillonIdentity/QuillonIdentityError.h"

#include <fmt/format.h>

namespace quillon {

QuillonIdentityError::QuillonIdentityError(Case kind, Payload payload)
    : kind_(kind), payload_(std::move(payload)), text_(description()) {}

std::string QuillonIdentityError::message() const {
    const auto& p = payload_;
    switch (kind_) {
    case Case::empty:
        return fmt::format("Field '{}' must not be empty.", p.field);
    case Case::invalidBundleIdentifier:
        return fmt::format("Bundle identifier '{}' is not a reverse-DNS identifier.", p.value);
    case Case::invalidFileName:
        return fmt::format("Field '{}' must be a single path component, got '{}'.", p.field, p.value);
    default:
        return description();
    }
}

std::string QuillonIdentityError::description() const {
    const auto& p = payload_;
    switch (kind_) {
    case Case::empty:
        return fmt::format("empty(field: \"{}\")", p.field);
    case Case::invalidBundleIdentifier:
        return fmt::format("invalidBundleIdentifier(\"{}\")", p.value);
    case Case::invalidFileName:
        return fmt::format("invalidFileName(field: \"{}\", value: \"{}\")", p.field, p.value);
    case Case::derivedValueTooLong:
        return fmt::format("derivedValueTooLong(field: \"{}\", value: \"{}\", byteLimit: {})", p.field,
                           p.value, p.byteLimit);
    case Case::emptyField:
        return fmt::format("emptyField(field: \"{}\")", p.field);
    case Case::invalidReverseDNSIdentifier:
        return fmt::format("invalidReverseDNSIdentifier(field: \"{}\", value: \"{}\")", p.field, p.value);
    case Case::invalidText:
        return fmt::format("invalidText(field: \"{}\", value: \"{}\")", p.field, p.value);
    case Case::invalidSize:
        return fmt::format("invalidSize(field: \"{}\", size: {})", p.field, p.size.description());
    case Case::minimumSizeExceedsDefaultSize:
        return fmt::format("minimumSizeExceedsDefaultSize(minimum: {}, defaultSize: {})",
                           p.size.description(), p.defaultSize.description());
    }
    return "QuillonIdentityError";
}

} // namespace quillon
