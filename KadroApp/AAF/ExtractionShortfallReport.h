#pragma once
// The clips an extraction left without audio, as the warning the panel shows on the analysis page: how
// many of how many, why (the folder's refusal when it refuses writes now, else their media), and their names.
#include "Morvane/Models/AAFSessionPayload.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

class ExtractionShortfallReport {
public:
    // Names at most this many clips in the message; the record lists them all.
    static constexpr std::size_t namedInMessage = 8;

    // A clip whose extracted file is there and not empty.
    static bool holdsAudio(const morvane::AAFSessionPayload::Clip& clip);
    // None when every clip holds audio, or when none does and `folderProblem` is none (media the AAF
    // does not carry, which the check reports).
    static std::optional<morvane::AAFSessionPayload::ExtractionShortfall>
    of(const morvane::AAFSessionPayload& payload, const std::optional<std::string>& folderProblem);
    // The size of the largest extracted file.
    static std::uintmax_t largestFile(const morvane::AAFSessionPayload& payload);
    // Why `folder` takes no file now: a small probe written and removed fails, or its disk has less than
    // `room` free (full, when a write there just failed and its temporary went). None when it takes one.
    static std::optional<std::filesystem::filesystem_error> folderRefusal(const std::filesystem::path& folder,
                                                                          std::uintmax_t room);
};

} // namespace kadro
