#pragma once
// Reading the stand-in's session back in tests: one canonical JSON form, the differences between two
// such forms, and what a run must not leave behind.
#include "StandIns/ProTools/Session/StandInSession.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace standin {

class SessionReadBack {
public:
    // The session's content with keys sorted: "session" (name, rate, start, switch, file locations),
    // "tracks" in session order, "clips" and "fades" per track sorted by channel and time, "markers"
    // in number order. Selections, transport and clipboard are not content and are left out.
    static nlohmann::json canonical(const StandInSession& session);
    // One line per difference, naming where it is: `clips."Dialog"[0].start: 48000 → 48010`, or
    // `tracks[3]: missing` / `... : unexpected`. Empty when the two are equal.
    static std::vector<std::string> diff(const nlohmann::json& expected, const nlohmann::json& actual);
    // The names a finished run must not leave in the session (tracks, clips, files, markers): "NorviMove",
    // "NORVITEMPTRACK…", "…_stereo_merge", "…-zk" and ".kadro-" copies; one line per name with what it is.
    static std::vector<std::string> leftovers(const StandInSession& session);
};

} // namespace standin
