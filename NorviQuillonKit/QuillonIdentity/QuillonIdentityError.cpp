#include "NorviQuillonKit/QuillonIdentity/QuillonIdentityError.h"

#include <fmt/format.h>

namespace quillon {

namespace {
using C = QuillonIdentityFailure;

std::string describe(C kind, const QuillonIdentityValues& p) {
    switch (kind) {
    case C::empty:
        return fmt::format("empty(field: \"{}\")", p.field);
    case C::invalidBundleIdentifier:
        return fmt::format("invalidBundleIdentifier(\"{}\")", p.value);
    case C::invalidFileName:
        return fmt::format("invalidFileName(field: \"{}\", value: \"{}\")", p.field, p.value);
    case C::derivedValueTooLong:
        return fmt::format("derivedValueTooLong(field: \"{}\", value: \"{}\", byteLimit: {})", p.field,
                           p.value, p.byteLimit);
    case C::emptyField:
        return fmt::format("emptyField(field: \"{}\")", p.field);
    case C::invalidReverseDNSIdentifier:
        return fmt::format("invalidReverseDNSIdentifier(field: \"{}\", value: \"{}\")", p.field, p.value);
    case C::invalidText:
        return fmt::format("invalidText(field: \"{}\", value: \"{}\")", p.field, p.value);
    case C::invalidSize:
        return fmt::format("invalidSize(field: \"{}\", size: {})", p.field, p.size.description());
    case C::minimumSizeExceedsDefaultSize:
        return fmt::format("minimumSizeExceedsDefaultSize(minimum: {}, defaultSize: {})",
                           p.size.description(), p.defaultSize.description());
    }
    return "QuillonIdentityError";
}
} // namespace

QuillonIdentityError::QuillonIdentityError(Case kind, Payload payload)
    : CodedError(kind, payload, describe(kind, payload)) {}

std::string QuillonIdentityError::message() const {
    const auto& p = payload();
    switch (kind()) {
    case C::empty:
        return fmt::format("Field '{}' must not be empty.", p.field);
    case C::invalidBundleIdentifier:
        return fmt::format("Bundle identifier '{}' is not a reverse-DNS identifier.", p.value);
    case C::invalidFileName:
        return fmt::format("Field '{}' must be a single path component, got '{}'.", p.field, p.value);
    default:
        return description();
    }
}

} // namespace quillon
