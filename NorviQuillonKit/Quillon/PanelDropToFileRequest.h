#pragma once
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"
#include "NorviQuillonKit/Quillon/PanelURL.h"

#include <optional>
#include <string>

namespace quillon {

// A drop into a file directory (none: the host chooses). Checked at creation: throws
// QuillonError.
class PanelDropToFileRequest {
public:
    static constexpr PanelTaskFamily family = PanelTaskFamily::dropToFile;

    PanelDropToFileRequest(std::optional<PanelURL> directoryURL, std::string dragData);

    const std::optional<PanelURL>& directoryURL() const { return directoryURL_; }
    const std::string& dragData() const { return dragData_; }

    kadro::Json toJson() const;
    static PanelDropToFileRequest fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelDropToFileRequest&, const PanelDropToFileRequest&) = default;

private:
    std::optional<PanelURL> directoryURL_;
    std::string dragData_;
};

} // namespace quillon
