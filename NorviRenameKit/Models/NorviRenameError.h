#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace norvi::rename {

enum class NorviRenameFailure { resourceNotFound };

// The recognition kit's own error; the payload is the resource, the text is for users.
class NorviRenameError : public kadro::CodedError<NorviRenameFailure, std::string> {
public:
    using Code = Case;

    static NorviRenameError resourceNotFound(std::string resource);

    Code code() const noexcept { return kind(); }
    const std::string& resource() const noexcept { return payload(); }
    std::string description() const { return what(); }

private:
    using CodedError::CodedError;
};

} // namespace norvi::rename
