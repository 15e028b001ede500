#pragma once
#include "NorviQuillonKit/QuillonIdentity/PanelSize.h"

#include <exception>
#include <string>

namespace quillon {

// The first build rule a panel's identity or appearance breaks.
class PanelIdentityValidationError : public std::exception {
public:
    enum class Case {
        emptyField,
        invalidReverseDNSIdentifier,
        invalidText,
        invalidFileName,
        invalidSize,
        minimumSizeExceedsDefaultSize
    };

    static PanelIdentityValidationError emptyField(std::string field);
    static PanelIdentityValidationError invalidReverseDNSIdentifier(std::string field, std::string value);
    static PanelIdentityValidationError invalidText(std::string field, std::string value);
    static PanelIdentityValidationError invalidFileName(std::string field, std::string value);
    static PanelIdentityValidationError invalidSize(std::string field, PanelSize size);
    static PanelIdentityValidationError minimumSizeExceedsDefaultSize(PanelSize minimum,
                                                                      PanelSize defaultSize);

    Case kind() const { return kind_; }
    const std::string& field() const { return field_; }
    const std::string& value() const { return value_; }
    // invalidSize: the size; minimumSizeExceedsDefaultSize: the minimum.
    const PanelSize& size() const { return size_; }
    const PanelSize& defaultSize() const { return defaultSize_; }

    // The case and its labelled values: emptyField(field: "bundleID").
    std::string description() const;
    const char* what() const noexcept override { return text_.c_str(); }

    friend bool operator==(const PanelIdentityValidationError& a, const PanelIdentityValidationError& b) {
        return a.kind_ == b.kind_ && a.field_ == b.field_ && a.value_ == b.value_ && a.size_ == b.size_ &&
               a.defaultSize_ == b.defaultSize_;
    }

private:
    PanelIdentityValidationError(Case kind, std::string field, std::string value, PanelSize size,
                                 PanelSize defaultSize);

    Case kind_;
    std::string field_;
    std::string value_;
    PanelSize size_;
    PanelSize defaultSize_;
    std::string text_;
};

} // namespace quillon
