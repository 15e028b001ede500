#include "NorviRenameKit/Models/NorviRenameError.h"

namespace norvi::rename {

NorviRenameError NorviRenameError::resourceNotFound(std::string resource) {
    const std::string text = "NorviRenameKit: could not locate bundled resource '" + resource +
                             "'. Load the knowledge base explicitly with KnowledgeBase::contentsOf(path) or "
                             "KnowledgeBase::fromData(json).";
    return NorviRenameError(Code::resourceNotFound, std::move(resource), text);
}

} // namespace norvi::rename
