#pragma once
// The error of the audio classifier: its models, their self-check, the audio reader and the models'
// outputs. `what()` is the default text the log lines quote: the case name and its payload.
#include "KadroShared/Core/Utils/CodedError.h"

#include <filesystem>
#include <string>

namespace kadro {

enum class KelvrinClassifierFailure {
    modelMissing,
    modelUnloadable,
    selfCheckFailed,
    unreadableAudio,
    malformedOutput
};

struct KelvrinClassifierFailureValues {
    std::filesystem::path url;
    std::string text; // the reason, or the text of the cases without a URL
    bool operator==(const KelvrinClassifierFailureValues&) const = default;
};

class KelvrinClassifierError : public CodedError<KelvrinClassifierFailure, KelvrinClassifierFailureValues> {
public:
    // Nothing at the model folder's path.
    static KelvrinClassifierError modelMissing(std::filesystem::path url) {
        return {Case::modelMissing, {std::move(url), {}}};
    }
    // The model folder could not be used; `reason` says why.
    static KelvrinClassifierError modelUnloadable(std::filesystem::path url, std::string reason) {
        return {Case::modelUnloadable, {std::move(url), std::move(reason)}};
    }
    // The self-check, or any use after it failed.
    static KelvrinClassifierError selfCheckFailed(std::string text) {
        return {Case::selfCheckFailed, {{}, std::move(text)}};
    }
    // The window reader could not read or convert the audio file.
    static KelvrinClassifierError unreadableAudio(std::filesystem::path url, std::string reason) {
        return {Case::unreadableAudio, {std::move(url), std::move(reason)}};
    }
    // A model output broke the contract.
    static KelvrinClassifierError malformedOutput(std::string text) {
        return {Case::malformedOutput, {{}, std::move(text)}};
    }

    const std::filesystem::path& url() const noexcept { return payload().url; }
    const std::string& text() const noexcept { return payload().text; }

private:
    KelvrinClassifierError(Case kind, Payload payload);
};

} // namespace kadro
