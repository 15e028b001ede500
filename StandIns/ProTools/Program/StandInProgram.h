#pragma once
// The stand-in as a program beside the helper: the scripting service, the user-interface socket over
// a workspace where Pro Tools is installed (the program's own bundle), running (as this process) and
// in front, the session it starts with, its log
// and its dump. Serves until SIGINT or SIGTERM, then saves nothing, closes both sockets and removes
// ui.sock.
#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/Program/ProgramLog.h"
#include "StandIns/ProTools/Program/ProgramOptions.h"
#include "StandIns/ProTools/Program/SessionDump.h"
#include "StandIns/ProTools/UI/StandInProgramWindows.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace standin {

class StandInWorkspace;
class UIModel;
class UISocketServer;

class StandInProgram {
public:
    // Exit statuses: a bad flag or value (also a session or folder that cannot be used), and a
    // socket that cannot be served.
    static constexpr int badUsage = 2;
    static constexpr int cannotServe = 1;

    explicit StandInProgram(ProgramOptions options);
    ~StandInProgram();

    // Serves until a signal; returns the exit status.
    int run();

    // `--print`: the session file as session-info text on standard output.
    static int print(const std::filesystem::path& session);

private:
    void openStartSession();
    std::filesystem::path uiSocketFolder() const;
    void startUserInterface(const std::filesystem::path& folder);
    void logCall(const ServedCall& call);
    void refreshDump();

    ProgramOptions options_;
    ProgramLog log_;
    std::optional<SessionDump> dump_;
    ProToolsStandIn standIn_;
    std::shared_ptr<StandInWorkspace> workspace_;
    std::shared_ptr<UIModel> model_;
    std::optional<StandInProgramWindows> windows_;
    std::unique_ptr<UISocketServer> ui_;
};

} // namespace standin
