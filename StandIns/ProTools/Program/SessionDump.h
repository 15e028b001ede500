#pragma once
// Shows the open session to a person: its read-back (the canonical JSON, null with no session open) in
// a file and its session-info text in the same name with ".txt" added, each replaced in one step so a
// reader never sees half of one. A refresh that finds the session as it last wrote it writes nothing
// and serialises nothing, so that a request that changed nothing costs a comparison. Thread-safe.
#include "StandIns/ProTools/Session/StandInSession.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

class StandInHost;

class SessionDump {
public:
    SessionDump(StandInHost& host, std::filesystem::path file);

    // Writes both files when the session differs from the one of the last write (always the first
    // time); true when it wrote. Throws std::exception when a file cannot be written.
    bool refresh();

    const std::filesystem::path& jsonFile() const { return json_; }
    const std::filesystem::path& textFile() const { return text_; }

private:
    StandInHost& host_;
    std::filesystem::path json_;
    std::filesystem::path text_;
    std::mutex mutex_;
    bool written_ = false;
    std::optional<StandInSession> last_; // the session the files show; none with no session open
};

} // namespace standin
