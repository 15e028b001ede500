#pragma once
#include "KadroShared/Core/Utils/CodedError.h"
#include "NorviQuillonKit/QuillonIdentity/PanelSize.h"

#include <cstdint>
#include <string>

namespace quillon {

enum class QuillonIdentityFailure {
    // The daemon's packaging names.
    empty,
    invalidBundleIdentifier,
    invalidFileName,
    derivedValueTooLong,
    // A panel's identity and appearance.
    emptyField,
    invalidReverseDNSIdentifier,
    invalidText,
    invalidSize,
    minimumSizeExceedsDefaultSize
};

struct QuillonIdentityValues {
    // One of the packaging's keys ("bundleIdentifier" for invalidBundleIdentifier) or the
    // identity's field.
    std::string field{};
    std::string value{};
    std::int64_t byteLimit = 0; // derivedValueTooLong
    PanelSize size{};           // invalidSize: the size; minimumSizeExceedsDefaultSize: the minimum
    PanelSize defaultSize{};
    friend bool operator==(const QuillonIdentityValues&, const QuillonIdentityValues&) = default;
};

// The identity layer's one error: the first build rule that a panel's identity, its appearance or
// the daemon's packaging names break. Its text is the description.
class QuillonIdentityError : public kadro::CodedError<QuillonIdentityFailure, QuillonIdentityValues> {
public:
    static QuillonIdentityError empty(std::string field) {
        return {Case::empty, {.field = std::move(field)}};
    }
    static QuillonIdentityError invalidBundleIdentifier(std::string value) {
        return {Case::invalidBundleIdentifier, {.field = "bundleIdentifier", .value = std::move(value)}};
    }
    static QuillonIdentityError invalidFileName(std::string field, std::string value) {
        return {Case::invalidFileName, {.field = std::move(field), .value = std::move(value)}};
    }
    static QuillonIdentityError derivedValueTooLong(std::string field, std::string value,
                                                    std::int64_t byteLimit) {
        return {Case::derivedValueTooLong,
                {.field = std::move(field), .value = std::move(value), .byteLimit = byteLimit}};
    }
    static QuillonIdentityError emptyField(std::string field) {
        return {Case::emptyField, {.field = std::move(field)}};
    }
    static QuillonIdentityError invalidReverseDNSIdentifier(std::string field, std::string value) {
        return {Case::invalidReverseDNSIdentifier, {.field = std::move(field), .value = std::move(value)}};
    }
    static QuillonIdentityError invalidText(std::string field, std::string value) {
        return {Case::invalidText, {.field = std::move(field), .value = std::move(value)}};
    }
    static QuillonIdentityError invalidSize(std::string field, PanelSize size) {
        return {Case::invalidSize, {.field = std::move(field), .size = size}};
    }
    static QuillonIdentityError minimumSizeExceedsDefaultSize(PanelSize minimum, PanelSize defaultSize) {
        return {Case::minimumSizeExceedsDefaultSize, {.size = minimum, .defaultSize = defaultSize}};
    }

    const std::string& field() const { return payload().field; }
    const std::string& value() const { return payload().value; }
    std::int64_t byteLimit() const { return payload().byteLimit; }
    const PanelSize& size() const { return payload().size; }
    const PanelSize& defaultSize() const { return payload().defaultSize; }

    // The text a packaging decoding reports, e.g. "Field 'displayName' must not be empty.".
    std::string message() const;
    // The case and its labelled values: emptyField(field: "bundleID").
    std::string description() const { return what(); }

private:
    QuillonIdentityError(Case kind, Payload payload);
};

} // namespace quillon
