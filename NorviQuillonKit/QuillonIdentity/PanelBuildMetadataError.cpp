#include "NorviQuillonKit/QuillonIdentity/PanelBuildMetadataError.h"

#include <fmt/format.h>

namespace quillon {

PanelBuildMetadataError::PanelBuildMetadataError(Case kind, std::string field, std::string value,
                                                 std::int64_t byteLimit)
    : kind_(kind), field_(std::move(field)), value_(std::move(value)), byteLimit_(byteLimit),
      text_(description()) {}

std::string PanelBuildMetadataError::message() const {
    switch (kind_) {
    case Case::empty:
        return fmt::format("Field '{}' must not be empty.", field_);
    case Case::invalidBundleIdentifier:
        return fmt::format("Bundle identifier '{}' is not a reverse-DNS identifier.", value_);
    case Case::invalidFileName:
        return fmt::format("Field '{}' must be a single path component, got '{}'.", field_, value_);
    case Case::derivedValueTooLong:
        return description();
    }
    return description();
}

std::string PanelBuildMetadataError::description() const {
    switch (kind_) {
    case Case::empty:
        return fmt::format("empty(field: \"{}\")", field_);
    case Case::invalidBundleIdentifier:
        return fmt::format("invalidBundleIdentifier(\"{}\")", value_);
    case Case::invalidFileName:
        return fmt::format("invalidFileName(field: \"{}\", value: \"{}\")", field_, value_);
    case Case::derivedValueTooLong:
        return fmt::format("derivedValueTooLong(field: \"{}\", value: \"{}\", byteLimit: {})", field_, value_,
                           byteLimit_);
    }
    return "PanelBuildMetadataError";
}

} // namespace quillon
