#include "KadroShared/Core/Async/HelperProcessError.h"

namespace kadro {

const char* HelperProcessError::what() const noexcept {
    return "HelperProcessError.notLaunchable";
}

} // namespace kadro
