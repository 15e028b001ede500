#pragma once
// Why the light classifier helper gave no verdict. `what()` is the error's default text: its case name
// and payload, as the log lines quote it.
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kadro {

enum class KelvrinLightFailure { notInstalled, timedOut, failed, noLabel };

struct KelvrinLightFailureValues {
    std::filesystem::path url{};
    Duration after{};
    std::int32_t exitCode = 0;
    std::string text{}; // the message of `failed`, the output of `noLabel`
    bool operator==(const KelvrinLightFailureValues&) const = default;
};

class KelvrinLightError : public CodedError<KelvrinLightFailure, KelvrinLightFailureValues> {
public:
    // The helper's executable is not an executable file.
    static KelvrinLightError notInstalled(std::filesystem::path executable) {
        return {Case::notInstalled, {.url = std::move(executable)}};
    }
    // The helper ran past the time-out on the clip's audio file and was killed.
    static KelvrinLightError timedOut(std::filesystem::path file, Duration after) {
        return {Case::timedOut, {.url = std::move(file), .after = after}};
    }
    // The helper exited with a status other than 0.
    static KelvrinLightError failed(std::int32_t exitCode, std::string message) {
        return {Case::failed, {.exitCode = exitCode, .text = std::move(message)}};
    }
    // The helper's whole standard output held no label.
    static KelvrinLightError noLabel(std::string output) {
        return {Case::noLabel, {.text = std::move(output)}};
    }

    const std::filesystem::path& url() const noexcept { return payload().url; }
    Duration after() const noexcept { return payload().after; }
    std::int32_t exitCode() const noexcept { return payload().exitCode; }
    const std::string& text() const noexcept { return payload().text; }

private:
    KelvrinLightError(Case kind, Payload payload);
};

} // namespace kadro
