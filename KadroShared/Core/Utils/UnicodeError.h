#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

namespace kadro {

enum class UnicodeFailure {
    libraryFailed,  // the system's Unicode library could not be used
    invalidPattern, // a pattern it cannot compile: a programming error of a fixed pattern
};

using UnicodeError = CodedError<UnicodeFailure>;

} // namespace kadro
