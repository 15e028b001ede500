#pragma once
// The error of the audio classifiers: the models, their self-check, the audio reader and the models'
// outputs, and the light classifier helper that gave no verdict. `what()` is the default text the log
// lines quote: the case name and its payload.
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Utils/CodedError.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace kadro {

enum class KelvrinFailure {
    // the models
    modelMissing,
    modelUnloadable,
    selfCheckFailed,
    unreadableAudio,
    malformedOutput,
    // the light classifier helper
    notInstalled,
    timedOut,
    failed,
    noLabel,
};

struct KelvrinFailureValues {
    std::filesystem::path url{};
    Duration after{};
    std::int32_t exitCode = 0;
    std::string text{}; // the reason, the text of the cases without a URL, the helper's message or output
    bool operator==(const KelvrinFailureValues&) const = default;
};

class KelvrinError : public CodedError<KelvrinFailure, KelvrinFailureValues> {
public:
    // Nothing at the model folder's path.
    static KelvrinError modelMissing(std::filesystem::path url) { return {Case::modelMissing, {.url = std::move(url)}}; }
    // The model folder could not be used; `reason` says why.
    static KelvrinError modelUnloadable(std::filesystem::path url, std::string reason) {
        return {Case::modelUnloadable, {.url = std::move(url), .text = std::move(reason)}};
    }
    // The self-check, or any use after it failed.
    static KelvrinError selfCheckFailed(std::string text) { return {Case::selfCheckFailed, {.text = std::move(text)}}; }
    // The window reader could not read or convert the audio file.
    static KelvrinError unreadableAudio(std::filesystem::path url, std::string reason) {
        return {Case::unreadableAudio, {.url = std::move(url), .text = std::move(reason)}};
    }
    // A model output broke the contract.
    static KelvrinError malformedOutput(std::string text) { return {Case::malformedOutput, {.text = std::move(text)}}; }

    // The helper's executable is not an executable file.
    static KelvrinError notInstalled(std::filesystem::path executable) {
        return {Case::notInstalled, {.url = std::move(executable)}};
    }
    // The helper ran past the time-out on the clip's audio file and was killed.
    static KelvrinError timedOut(std::filesystem::path file, Duration after) {
        return {Case::timedOut, {.url = std::move(file), .after = after}};
    }
    // The helper exited with a status other than 0.
    static KelvrinError failed(std::int32_t exitCode, std::string message) {
        return {Case::failed, {.exitCode = exitCode, .text = std::move(message)}};
    }
    // The helper's whole standard output held no label.
    static KelvrinError noLabel(std::string output) { return {Case::noLabel, {.text = std::move(output)}}; }

    const std::filesystem::path& url() const noexcept { return payload().url; }
    Duration after() const noexcept { return payload().after; }
    std::int32_t exitCode() const noexcept { return payload().exitCode; }
    const std::string& text() const noexcept { return payload().text; }

private:
    KelvrinError(Case kind, Payload payload);
};

} // namespace kadro
