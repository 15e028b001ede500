#pragma once
// An AAF's session payload as the panel's project: video tracks first, then the cleaned-up audio
// tracks, every track and clip with a fresh id, and the payload's markers at sample positions. Never
// fails; logs one line per mapping.
#include "KadroShared/Models/Project/Project.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <optional>
#include <string>

namespace kadro {

class AAFSessionMapper {
public:
    AAFSessionMapper() = delete;

    static Project project(const morvane::AAFSessionPayload& from);

    // A locator ("file:" URL or absolute path) as a file URL text; none for anything else.
    static std::optional<std::string> mediaURL(const std::string& from);
    // The locator's last path component, percent-decoded; none when it has none.
    static std::optional<std::string> fileName(const std::string& ofLocator);
    // "file://" and the path with the bytes a URL may not hold escaped.
    static std::string fileURL(const std::string& path);

private:
    static Clip clip(const morvane::AAFSessionPayload::Clip& from, const std::string& onTrackNamed);
};

} // namespace kadro
