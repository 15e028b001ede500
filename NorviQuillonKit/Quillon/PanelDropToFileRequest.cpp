/*
 * Builds a file drop from a directory and drag data, and converts it to and from JSON. Decoding
 * ends in the same constructor, so a request read from JSON passes the same checks as one built
 * directly.
 */
#include "NorviQuillonKit/Quillon/PanelDropToFileRequest.h"

#include "NorviQuillonKit/Quillon/PanelTaskRequestRules.h"
#include "NorviQuillonKit/Quillon/QuillonError.h"

namespace quillon {

PanelDropToFileRequest::PanelDropToFileRequest(std::optional<PanelURL> directoryURL, std::string dragData)
    : directoryURL_(std::move(directoryURL)), dragData_(std::move(dragData)) {
    if (directoryURL_) {
        // Tested before the NUL check, so path() is examined only for an absolute file URL. With
        // no directory both checks are skipped.
        if (!directoryURL_->isFileURL() || !directoryURL_->hasAbsolutePath())
            throw QuillonError::directoryNotAbsoluteFileURL(*directoryURL_);
        PanelTaskRequestRules::noNUL(directoryURL_->path(), "file_directory");
    }
    PanelTaskRequestRules::noNUL(dragData_, "drag_data");
}

kadro::Json PanelDropToFileRequest::toJson() const {
    kadro::KeyedEncoder e;
    e.optional("directoryURL", directoryURL_);
    e("dragData", dragData_);
    return e.json();
}

PanelDropToFileRequest PanelDropToFileRequest::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    return {d.optional<PanelURL>("directoryURL"), d.required<std::string>("dragData")};
}

} // namespace quillon
