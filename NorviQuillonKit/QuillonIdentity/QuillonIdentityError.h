#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelSize.h"

#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// The identity layer's one error: the first build rule that a panel's identity, its appearance or
// the daemon's packaging names break.
class QuillonIdentityError : public std::exception {
public:
    enum class Case {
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

    struct Payload {
        // One of the packaging's keys ("bundleIdentifier" for invalidBundleIdentifier) or the
        // identity's field.
        std::string field;
        std::string value;
        std::int64_t byteLimit = 0; // derivedValueTooLong
        PanelSize size;             // invalidSize: the size; minimumSizeExceedsDefaultSize: the minimum
        PanelSize defaultSize;
        friend bool operator==(const Payload&, const Payload&) = default;
    };

    static QuillonIdentityError empty(std::string field) {
        Payload p;
        p.field = std::move(field);
        return {Case::empty, std::move(p)};
    }
    static QuillonIdentityError invalidBundleIdentifier(std::string value) {
        Payload p;
        p.field = "bundleIdentifier";
        p.value = std::move(value);
        return {Case::invalidBundleIdentifier, std::move(p)};
    }
    static QuillonIdentityError invalidFileName(std::string field, std::string value) {
        Payload p;
        p.field = std::move(field);
        p.value = std::move(value);
        return {Case::invalidFileName, std::move(p)};
    }
    static QuillonIdentityError derivedValueTooLong(std::string field, std::string value,
                                                    std::int64_t byteLimit) {
        Payload p;
        p.field = std::move(field);
        p.value = std::move(value);
        p.byteLimit = byteLimit;
        return {Case::derivedValueTooLong, std::move(p)};
    }
    static QuillonIdentityError emptyField(std::string field) {
        Payload p;
        p.field = std::move(field);
        return {Case::emptyField, std::move(p)};
    }
    static QuillonIdentityError invalidReverseDNSIdentifier(std::string field, std::string value) {
        Payload p;
        p.field = std::move(field);
        p.value = std::move(value);
        return {Case::invalidReverseDNSIdentifier, std::move(p)};
    }
    static QuillonIdentityError invalidText(std::string field, std::string value) {
        Payload p;
        p.field = std::move(field);
        p.value = std::move(value);
        return {Case::invalidText, std::move(p)};
    }
    static QuillonIdentityError invalidSize(std::string field, PanelSize size) {
        Payload p;
        p.field = std::move(field);
        p.size = size;
        return {Case::invalidSize, std::move(p)};
    }
    static QuillonIdentityError minimumSizeExceedsDefaultSize(PanelSize minimum, PanelSize defaultSize) {
        Payload p;
        p.size = minimum;
        p.defaultSize = defaultSize;
        return {Case::minimumSizeExceedsDefaultSize, std::move(p)};
    }

    Case kind() const { return kind_; }
    const Payload& payload() const { return payload_; }
    const std::string& field() const { return payload_.field; }
    const std::string& value() const { return payload_.value; }
    std::int64_t byteLimit() const { return payload_.byteLimit; }
    const PanelSize& size() const { return payload_.size; }
    const PanelSize& defaultSize() const { return payload_.defaultSize; }

    // The text a packaging decoding reports, e.g. "Field 'displayName' must not be empty.".
    std::string message() const;
    // The case and its labelled values: emptyField(field: "bundleID").
    std::string description() const;
    const char* what() const noexcept override { return text_.c_str(); }

    friend bool operator==(const QuillonIdentityError& a, const QuillonIdentityError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    QuillonIdentityError(Case kind, Payload payload);

    Case kind_;
    Payload payload_;
    std::string text_;
};

} // namespace quillon
