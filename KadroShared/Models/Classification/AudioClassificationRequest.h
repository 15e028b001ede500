#pragma once
// One audio span of a clip for the audio model. Never leaves the process, so it has no coded form.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

struct AudioClassificationRequest {
    EntityID<Clip> clipID;
    std::filesystem::path fileURL;
    std::optional<std::int64_t> startSample; // in the file's frames; none: the start of the file
    std::optional<std::int64_t> endSample;   // none: the end of the file

    // The span without the clip: "/a/b.wav", "/a/b.wav:0-48000", "/a/b.wav:null-48000".
    std::string cacheKey() const;

    bool operator==(const AudioClassificationRequest&) const = default;
};

} // namespace kadro

template <> struct std::hash<kadro::AudioClassificationRequest> {
    std::size_t operator()(const kadro::AudioClassificationRequest& r) const noexcept;
};
