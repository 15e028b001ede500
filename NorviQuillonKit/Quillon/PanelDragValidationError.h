/*
 * Carries one enumerator saying why a clip was refused; what() turns it into text on demand, so
 * the object stores nothing else.
 */
#pragma once
#include <exception>

namespace quillon {

// Why a clip description cannot be offered to the host.
class PanelDragValidationError : public std::exception {
public:
    // A new enumerator also needs its sentence in what(), or it gets the general fallback text.
    enum class Case {
        urlNotAFileURL,
        pathNotAbsolute,
        pathNotRepresentableAsUTF8,
        fileMissing,
        fileNotRegular,
        emptyName,
        nameNotRepresentableAsUTF8,
        invalidSampleRate,
        invalidDuration,
        invalidTempo,
        unsupportedStemFormat,
        inexactSampleConversion,
        instanceIDNotRepresentable,
    };

    explicit PanelDragValidationError(Case kind) : kind_(kind) {}

    Case kind() const { return kind_; }
    const char* what() const noexcept override;
    // Equal means the same reason, even for different clips.
    friend bool operator==(const PanelDragValidationError& a, const PanelDragValidationError& b) {
        return a.kind_ == b.kind_;
    }

private:
    Case kind_;
};

} // namespace quillon
