/*
 * Supplies the error's message as a fixed literal, so asking for it cannot fail.
 */
#include "KadroShared/Core/Utils/HelperProcessError.h"

namespace kadro {

const char* HelperProcessError::what() const noexcept {
    return "HelperProcessError.notLaunchable";
}

} // namespace kadro
