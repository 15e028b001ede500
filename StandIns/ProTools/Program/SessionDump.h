#pragma once
// Shows the open session to a person: its read-back (the canonical JSON, null with no session open) in
// a file and its session-info text in the same name with ".txt" added, each replaced in one step so a
// reader never sees half of one. Thread-safe.
#include <filesystem>
#include <mutex>
#include <string>

namespace standin {

class StandInHost;

class SessionDump {
public:
    SessionDump(StandInHost& host, std::filesystem::path file);

    // Writes both files when the session reads back otherwise than at the last write (always the first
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
    std::string lastJSON_;
    std::string lastText_;
};

} // namespace standin
