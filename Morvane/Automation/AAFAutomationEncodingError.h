#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace morvane {

enum class AAFAutomationEncodingFailure { invalidValue };

// The automation report could not be written as JSON: a number at `keyPath` is infinite or NaN.
class AAFAutomationEncodingError : public kadro::CodedError<AAFAutomationEncodingFailure, std::string> {
public:
    static AAFAutomationEncodingError invalidValue(const std::string& keyPath) {
        return AAFAutomationEncodingError(Case::invalidValue, keyPath,
                                          "automation report: number at \"" + keyPath + "\" is not finite");
    }

    const std::string& keyPath() const noexcept { return payload(); }

private:
    using CodedError::CodedError;
};

} // namespace morvane
