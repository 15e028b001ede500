#pragma once
// A scripted daemon in a fresh folder and a client of the harness dialling it: the client closes
// first, then the daemon finishes, then the folder goes.
#include "NorviQuillonKit/QuillonTesting/ScriptedPanelDaemon.h"
#include "NorviQuillonKit/tests/DaemonClientHarness.h"
#include "NorviQuillonKit/tests/TempFolder.h"

#include <utility>
#include <vector>

namespace quillon::testing {

struct ScriptedDaemonSession {
    explicit ScriptedDaemonSession(std::vector<ScriptedPanelDaemon::Script> scripts,
                                   ClientOptions options = {}, int receiveBufferBytes = 0)
        : daemon(folder.path() / "d.sock", std::move(scripts), receiveBufferBytes) {
        harness.makeClient(daemon.socket(), std::move(options));
    }

    TempFolder folder;
    ScriptedPanelDaemon daemon;
    DaemonClientHarness harness;
};

} // namespace quillon::testing
