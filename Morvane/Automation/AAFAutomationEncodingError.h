#pragma once
#include <exception>
#include <string>

namespace morvane {

// The automation report could not be written as JSON: a number at `keyPath` is infinite or NaN.
class AAFAutomationEncodingError : public std::exception {
public:
    enum class Case { invalidValue };

    static AAFAutomationEncodingError invalidValue(std::string keyPath) {
        return {Case::invalidValue, std::move(keyPath)};
    }

    Case errorCase() const noexcept { return case_; }
    const std::string& keyPath() const noexcept { return keyPath_; }
    const char* what() const noexcept override { return message_.c_str(); }

    friend bool operator==(const AAFAutomationEncodingError& a, const AAFAutomationEncodingError& b) {
        return a.case_ == b.case_ && a.keyPath_ == b.keyPath_;
    }

private:
    AAFAutomationEncodingError(Case errorCase, std::string keyPath)
        : case_(errorCase), keyPath_(std::move(keyPath)),
          message_("automation report: number at \"" + keyPath_ + "\" is not finite") {}

    Case case_;
    std::string keyPath_;
    std::string message_;
};

} // namespace morvane
