/*
 * Checks the environment overrides before the daemon starts and words the refusal of a bad one.
 * refusal() looks at the port, then the idle time, then the socket folder, and returns at the
 * first bad value, so a second bad one shows only once the first is corrected.
 */
#include "Kadro2PanelDaemon/Entry/DaemonOverrides.h"

#include "Kadro2PanelDaemon/Composition/DaemonContainer.h"
#include "Kadro2PanelDaemon/Entry/Kadro2PanelDaemon.h"

#include "NorviProToolsKit/Client/PTSLEndpoint.h"

#include "KadroShared/Core/Platform/UIAutomationSocket.h"

#include <cstdlib>
#include <filesystem>

namespace kadro {

const std::string_view DaemonOverrides::description =
    "  KADRO_PTSL_PORT       Pro Tools' scripting port on 127.0.0.1, 1 to 65535 (default 31416)\n"
    "  KADRO_IDLE_TIMEOUT_S  seconds without clients before the daemon stops, a whole number above 0\n"
    "                        (default 300)\n"
    "  KADRO_UI_SOCKET_DIR   the folder of the Pro Tools stand-in's user-interface socket, an absolute\n"
    "                        path to a folder of mode 0700 that is yours (default protools-ui in the\n"
    "                        runtime folder)\n";

namespace {

// A variable set to an empty text counts as not set, so it is not refused.
const char* setValue(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::optional<std::string> socketFolderRefusal(const char* text) {
    const std::string name = "KADRO_UI_SOCKET_DIR";
    if (!std::filesystem::path(text).is_absolute()) return name + " is not an absolute path: " + text;
    try {
        // Called only for the exception it throws when the folder will not do; the exception's
        // text finishes the sentence begun with "the".
        UIAutomationSocket::folder();
    } catch (const std::exception& error) {
        return name + ": the " + error.what();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> DaemonOverrides::refusal() {
    using norvi::protools::PTSLEndpoint;
    if (const char* port = setValue(PTSLEndpoint::portVariable); port && !PTSLEndpoint::parsePort(port))
        return std::string(PTSLEndpoint::portVariable) + " is not a port from 1 to 65535: " + port;
    // The daemon's own parser judges the text, so check and use agree: "30" passes, while "0" and
    // "30s" are refused.
    if (const char* idle = setValue(Kadro2PanelDaemon::idleTimeoutVariable);
        idle && !Kadro2PanelDaemon::idleTimeout(idle))
        return std::string(Kadro2PanelDaemon::idleTimeoutVariable) +
               " is not a whole number of seconds above 0: " + idle;
    if (const char* folder = setValue("KADRO_UI_SOCKET_DIR")) return socketFolderRefusal(folder);
    return std::nullopt;
}

} // namespace kadro
