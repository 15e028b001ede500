#include "KadroApp/Classification/Kelvrin/KelvrinClassifierError.h"

namespace kadro {

namespace {

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

KelvrinClassifierError::KelvrinClassifierError(Case c, std::filesystem::path url, std::string text)
    : case_(c), url_(std::move(url)), text_(std::move(text)) {
    switch (case_) {
    case Case::modelMissing:
        description_ = "modelMissing(" + url_.string() + ")";
        break;
    case Case::modelUnloadable:
        description_ = "modelUnloadable(" + url_.string() + ", reason: " + inQuotes(text_) + ")";
        break;
    case Case::selfCheckFailed:
        description_ = "selfCheckFailed(" + inQuotes(text_) + ")";
        break;
    case Case::unreadableAudio:
        description_ = "unreadableAudio(" + url_.string() + ", reason: " + inQuotes(text_) + ")";
        break;
    case Case::malformedOutput:
        description_ = "malformedOutput(" + inQuotes(text_) + ")";
        break;
    }
}

KelvrinClassifierError KelvrinClassifierError::modelMissing(std::filesystem::path url) {
    return {Case::modelMissing, std::move(url), {}};
}

KelvrinClassifierError KelvrinClassifierError::modelUnloadable(std::filesystem::path url,
                                                               std::string reason) {
    return {Case::modelUnloadable, std::move(url), std::move(reason)};
}

KelvrinClassifierError KelvrinClassifierError::selfCheckFailed(std::string text) {
    return {Case::selfCheckFailed, {}, std::move(text)};
}

KelvrinClassifierError KelvrinClassifierError::unreadableAudio(std::filesystem::path url,
                                                               std::string reason) {
    return {Case::unreadableAudio, std::move(url), std::move(reason)};
}

KelvrinClassifierError KelvrinClassifierError::malformedOutput(std::string text) {
    return {Case::malformedOutput, {}, std::move(text)};
}

} // namespace kadro
