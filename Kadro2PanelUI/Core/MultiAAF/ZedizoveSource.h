#pragma once
// The Pro Tools session an analysis reads: a session file on disk, or the session open in Pro Tools.
#include <filesystem>
#include <variant>

namespace kadro {

struct ZedizoveSource {
    struct SessionFile {
        std::filesystem::path url;
        bool operator==(const SessionFile&) const = default;
    };
    struct CurrentSession {
        bool operator==(const CurrentSession&) const = default;
    };

    std::variant<SessionFile, CurrentSession> value = CurrentSession{};

    static ZedizoveSource sessionFile(std::filesystem::path url) { return {SessionFile{std::move(url)}}; }
    static ZedizoveSource currentSession() { return {CurrentSession{}}; }
    bool operator==(const ZedizoveSource&) const = default;
};

} // namespace kadro
