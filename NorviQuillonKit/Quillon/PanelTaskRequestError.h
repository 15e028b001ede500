/*
 * Carries a request fault as a case, at most one detail and a ready message. The private
 * constructor leaves the factories as the only way to make one from scratch, so case, detail and
 * text agree. Read kind() before a detail, since a detail the case does not use holds its default.
 */
#pragma once
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include <cstddef>
#include <exception>
#include <optional>
#include <string>

namespace quillon {

// A drop-task request whose fields break the request's rules.
class PanelTaskRequestError : public std::exception {
public:
    enum class Case { emptyTrackIdentifier, embeddedNUL, directoryNotAbsoluteFileURL, noTargetTracks };

    static PanelTaskRequestError emptyTrackIdentifier(std::size_t index);
    // `field` is "track_id", "drag_data" or "file_directory".
    static PanelTaskRequestError embeddedNUL(std::string field);
    static PanelTaskRequestError directoryNotAbsoluteFileURL(PanelURL url);
    static PanelTaskRequestError noTargetTracks();

    Case kind() const { return kind_; }
    std::size_t index() const { return index_; }
    const std::string& field() const { return field_; }
    const std::optional<PanelURL>& url() const { return url_; }
    const char* what() const noexcept override { return text_.c_str(); }
    // text_ is left out because the factories derive it from the compared fields.
    friend bool operator==(const PanelTaskRequestError& a, const PanelTaskRequestError& b) {
        return a.kind_ == b.kind_ && a.index_ == b.index_ && a.field_ == b.field_ && a.url_ == b.url_;
    }

private:
    PanelTaskRequestError(Case kind, std::string text) : kind_(kind), text_(std::move(text)) {}

    Case kind_;
    // 0 is also a valid index, so it means something only for emptyTrackIdentifier.
    std::size_t index_ = 0;
    std::string field_;
    std::optional<PanelURL> url_;
    std::string text_;
};

} // namespace quillon
