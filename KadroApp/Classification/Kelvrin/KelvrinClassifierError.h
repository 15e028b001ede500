#pragma once
// The error of the audio classifier: its models, their self-check, the audio reader and the models'
// outputs. `what()` is the default text the log lines quote: the case name and its payload.
#include <exception>
#include <filesystem>
#include <string>

namespace kadro {

class KelvrinClassifierError : public std::exception {
public:
    enum class Case { modelMissing, modelUnloadable, selfCheckFailed, unreadableAudio, malformedOutput };

    // Nothing at the model folder's path.
    static KelvrinClassifierError modelMissing(std::filesystem::path url);
    // The model folder could not be used; `reason` says why.
    static KelvrinClassifierError modelUnloadable(std::filesystem::path url, std::string reason);
    // The self-check, or any use after it failed.
    static KelvrinClassifierError selfCheckFailed(std::string text);
    // The window reader could not read or convert the audio file.
    static KelvrinClassifierError unreadableAudio(std::filesystem::path url, std::string reason);
    // A model output broke the contract.
    static KelvrinClassifierError malformedOutput(std::string text);

    Case errorCase() const noexcept { return case_; }
    const std::filesystem::path& url() const noexcept { return url_; }
    // The reason, or the text of the cases without a URL.
    const std::string& text() const noexcept { return text_; }

    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const KelvrinClassifierError& a, const KelvrinClassifierError& b) {
        return a.case_ == b.case_ && a.url_ == b.url_ && a.text_ == b.text_;
    }

private:
    KelvrinClassifierError(Case c, std::filesystem::path url, std::string text);

    Case case_;
    std::filesystem::path url_;
    std::string text_;
    std::string description_;
};

} // namespace kadro
