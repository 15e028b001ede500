#include "NorviRenameKit/Models/NorviRenameError.h"

namespace norvi::rename {

namespace {
std::string describe(NorviRenameError::Code code, const std::string& resource) {
    switch (code) {
    case NorviRenameError::Code::resourceNotFound:
        return "NorviRenameKit: could not locate bundled resource '" + resource +
               "'. Load the knowledge base explicitly with KnowledgeBase::contentsOf(path) or "
               "KnowledgeBase::fromData(json).";
    }
    return "NorviRenameKit: unknown error";
}
} // namespace

NorviRenameError::NorviRenameError(Code code, std::string resource)
    : code_(code), resource_(std::move(resource)), description_(describe(code_, resource_)) {}

NorviRenameError NorviRenameError::resourceNotFound(std::string resource) {
    return NorviRenameError(Code::resourceNotFound, std::move(resource));
}

} // namespace norvi::rename
