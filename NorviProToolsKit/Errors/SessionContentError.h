#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

namespace norvi::protools {

enum class SessionContentFailure { aafMediaNotSupported };

// The session arrangement cannot be read: the session refers to AAF media. Callers choose the text
// the user sees.
class SessionContentError : public kadro::CodedError<SessionContentFailure> {
public:
    using Kind = Case;

    explicit SessionContentError(Kind kind = Kind::aafMediaNotSupported)
        : CodedError(kind, "the session refers to AAF media") {}
};

} // namespace norvi::protools
