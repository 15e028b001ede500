#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// A daemon packaging name that breaks its rules.
class PanelBuildMetadataError : public std::exception {
public:
    enum class Case { empty, invalidBundleIdentifier, invalidFileName, derivedValueTooLong };

    static PanelBuildMetadataError empty(std::string field) { return {Case::empty, std::move(field), {}, 0}; }
    static PanelBuildMetadataError invalidBundleIdentifier(std::string value) {
        return {Case::invalidBundleIdentifier, "bundleIdentifier", std::move(value), 0};
    }
    static PanelBuildMetadataError invalidFileName(std::string field, std::string value) {
        return {Case::invalidFileName, std::move(field), std::move(value), 0};
    }
    static PanelBuildMetadataError derivedValueTooLong(std::string field, std::string value,
                                                       std::int64_t byteLimit) {
        return {Case::derivedValueTooLong, std::move(field), std::move(value), byteLimit};
    }

    Case kind() const { return kind_; }
    // One of the packaging's six keys ("bundleIdentifier" for invalidBundleIdentifier).
    const std::string& field() const { return field_; }
    const std::string& value() const { return value_; }
    std::int64_t byteLimit() const { return byteLimit_; }

    // The text a packaging decoding reports, e.g. "Field 'displayName' must not be empty.".
    std::string message() const;
    // The case and its values: invalidBundleIdentifier("x").
    std::string description() const;
    const char* what() const noexcept override { return text_.c_str(); }

    friend bool operator==(const PanelBuildMetadataError& a, const PanelBuildMetadataError& b) {
        return a.kind_ == b.kind_ && a.field_ == b.field_ && a.value_ == b.value_ &&
               a.byteLimit_ == b.byteLimit_;
    }

private:
    PanelBuildMetadataError(Case kind, std::string field, std::string value, std::int64_t byteLimit);

    Case kind_;
    std::string field_;
    std::string value_;
    std::int64_t byteLimit_;
    std::string text_;
};

} // namespace quillon
