#pragma once
// The clips an extraction left without audio, as the warning the panel shows on the analysis page: how
// many of how many, why (the failed writes' own errors, a damaged stream, else their media), and their names.
#include "Morvane/Models/AAFSessionPayload.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kadro {

class ExtractionShortfallReport {
public:
    // Names at most this many clips in the message; the record lists them all.
    static constexpr std::size_t namedInMessage = 8;
    // A write's error on its file, in the user's words.
    using FolderProblem = std::function<std::string(const std::filesystem::filesystem_error&)>;

    // A clip whose extracted file is there and not empty.
    static bool holdsAudio(const morvane::AAFSessionPayload::Clip& clip);
    // None when every clip holds audio, or when none does and no write failed (media the AAF does not
    // carry, which the check reports).
    static std::optional<morvane::AAFSessionPayload::ExtractionShortfall>
    of(const morvane::AAFSessionPayload& payload, const FolderProblem& folderProblem);
    // The first failed write that gave an error of the system's, as that error on its file.
    static std::optional<std::filesystem::filesystem_error> writeRefusal(const morvane::AAFSessionPayload& payload);
    // Why the failed writes left clips out, each reason once, in the order they came.
    static std::string reasons(const morvane::AAFSessionPayload& payload, const FolderProblem& folderProblem);
};

} // namespace kadro
