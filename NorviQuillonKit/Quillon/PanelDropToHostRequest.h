/*
 * Holds an edit mode and drag data as a value without setters, checked once on construction and
 * compared field by field.
 */
#pragma once
#include "NorviQuillonKit/Quillon/PanelHostEditMode.h"
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"

#include <string>

namespace quillon {

// A drop onto the host itself. Checked at creation: throws QuillonError.
class PanelDropToHostRequest {
public:
    // A compile-time constant, so generic code can read the family without an instance.
    static constexpr PanelTaskFamily family = PanelTaskFamily::dropToHost;

    // Takes dragData by value, so a caller can move a large string in.
    PanelDropToHostRequest(PanelHostEditMode hostEditMode, std::string dragData);

    const PanelHostEditMode& hostEditMode() const { return hostEditMode_; }
    const std::string& dragData() const { return dragData_; }

    kadro::Json toJson() const;
    static PanelDropToHostRequest fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelDropToHostRequest&, const PanelDropToHostRequest&) = default;

private:
    PanelHostEditMode hostEditMode_;
    std::string dragData_;
};

} // namespace quillon
