#include "KadroShared/Core/Platform/UIAutomationSocket.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"

#include <cstdlib>

namespace kadro {

std::filesystem::path UIAutomationSocket::folder() {
    const char* override = std::getenv("KADRO_UI_SOCKET_DIR");
    if (override && std::filesystem::path(override).is_absolute()) return ensurePrivateFolder(override);
    return ensurePrivateFolder(privateRuntimeRoot() / "protools-ui");
}

} // namespace kadro
