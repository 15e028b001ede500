#pragma once
// Why the light classifier helper gave no verdict. `what()` is the error's default text: its case name
// and payload, as the log lines quote it.
#include "KadroShared/Core/Async/Clock.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace kadro {

class KelvrinLightError : public std::exception {
public:
    enum class Case { notInstalled, timedOut, failed, noLabel };

    // The helper's executable is not an executable file.
    static KelvrinLightError notInstalled(std::filesystem::path executable);
    // The helper ran past the time-out on the clip's audio file and was killed.
    static KelvrinLightError timedOut(std::filesystem::path file, Duration after);
    // The helper exited with a status other than 0.
    static KelvrinLightError failed(std::int32_t exitCode, std::string message);
    // The helper's whole standard output held no label.
    static KelvrinLightError noLabel(std::string output);

    Case errorCase() const noexcept { return case_; }
    const std::filesystem::path& url() const noexcept { return url_; }
    Duration after() const noexcept { return after_; }
    std::int32_t exitCode() const noexcept { return exitCode_; }
    // The message of `failed`, the output of `noLabel`.
    const std::string& text() const noexcept { return text_; }

    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const KelvrinLightError& a, const KelvrinLightError& b) {
        return a.case_ == b.case_ && a.url_ == b.url_ && a.after_ == b.after_ && a.exitCode_ == b.exitCode_ &&
               a.text_ == b.text_;
    }

private:
    explicit KelvrinLightError(Case c) : case_(c) {}
    void describe();

    Case case_;
    std::filesystem::path url_;
    Duration after_{};
    std::int32_t exitCode_ = 0;
    std::string text_;
    std::string description_;
};

} // namespace kadro
