#pragma once
#include "StandIns/ProTools/Session/StandInSession.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace standin {

// The stand-in's own session files (".ptx" sessions, ".ptxt" templates): the session as JSON, marked
// as ours. Anything else, a real workstation file included, is refused as one the host cannot read.
class SessionFile {
public:
    static nlohmann::json encode(const StandInSession& session);
    // Refuses JSON that is not a session file of the stand-in; `path` names the file in the refusal.
    static StandInSession decode(const nlohmann::json& json, const std::string& path);

    // Refuses a file that cannot be read or is not ours; none when nothing is at the path.
    static std::optional<StandInSession> read(const std::filesystem::path& path);
    // The file a session created as `name` in the folder `location` lives in:
    // "{location}/{name}/{name}.ptx".
    static std::string createdPath(std::string location, const std::string& name);
    // Replaces the file in one step, creating its folder.
    static void write(const std::filesystem::path& path, const StandInSession& session);

    static constexpr const char* formatMark = "standin-session";
    static constexpr int formatVersion = 1;
};

} // namespace standin
