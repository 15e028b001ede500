#pragma once
// Keeps the last session-data options in "sessionData-v2.json" of its folder, taking over the options
// of the first version's "sessionData.json" while the current file is missing. Single-threaded: the
// panel creates, uses and releases it on its main thread.
#include "KadroShared/Core/Managers/SessionDataManaging.h"

#include <filesystem>

namespace kadro {

// Bound to the main thread: create it with `makeMainBound` so its release always happens there.
class SessionDataStore final : public SessionDataManaging {
public:
    static constexpr const char* fileName = "sessionData-v2.json";
    static constexpr const char* firstVersionFileName = "sessionData.json";

    // Loads the options at once and writes nothing: a missing file gives the first version's options or
    // the defaults, an unreadable one the defaults (logged).
    explicit SessionDataStore(const std::filesystem::path& directory);

    const SessionData& sessionData() const override { return sessionData_; }
    // Ignores options equal to the held ones; otherwise publishes them and saves the file. A failed save
    // is logged; the held options keep the new value.
    void update(const SessionData& data) override;
    const std::filesystem::path& fileURL() const { return fileURL_; }

    static SessionData load(const std::filesystem::path& directory);
    // The first version's options over the defaults, key by key: a missing, mistyped or unknown value
    // keeps its default; text that is not a JSON object gives the defaults.
    static SessionData migrated(const std::string& firstVersionText);

private:
    void save() const;

    SessionData sessionData_;
    std::filesystem::path fileURL_;
};

} // namespace kadro
