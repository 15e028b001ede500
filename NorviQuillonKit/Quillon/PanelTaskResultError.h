/*
 * Describes why a completed result was refused, as a case with a ready message. The private
 * constructor keeps the factories as the only source, so case and text match. what() points into
 * the error's own text, so the pointer lasts no longer than the error.
 */
#pragma once
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

namespace quillon {

// A handler's completed result that breaks the result rules.
class PanelTaskResultError : public std::exception {
public:
    enum class Case { fileNotAbsolute, transposeCountMismatch, transposeNotFinite, transposeUnsupported };

    static PanelTaskResultError fileNotAbsolute(PanelURL url);
    static PanelTaskResultError transposeCountMismatch(std::size_t files, std::size_t semitones);
    static PanelTaskResultError transposeNotFinite(std::size_t index);
    static PanelTaskResultError transposeUnsupported(PanelTaskFamily family);

    Case kind() const { return kind_; }
    const char* what() const noexcept override { return text_.c_str(); }
    // text_ is compared because it alone holds the counts, index or family; url_ because the text
    // of fileNotAbsolute does not vary.
    friend bool operator==(const PanelTaskResultError& a, const PanelTaskResultError& b) {
        return a.kind_ == b.kind_ && a.text_ == b.text_ && a.url_ == b.url_;
    }

private:
    PanelTaskResultError(Case kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Case kind_;
    std::string text_;
    std::optional<PanelURL> url_;
};

} // namespace quillon
