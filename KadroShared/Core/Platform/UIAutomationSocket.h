#pragma once
// Where the user-interface automation's socket lives: "ui.sock" in a private folder (mode 0700, ours):
// $KADRO_UI_SOCKET_DIR when it holds an absolute path (tests), else "protools-ui" in the private
// runtime root. Never a network address.
#include <filesystem>

namespace kadro {

struct UIAutomationSocket {
    static constexpr const char* fileName = "ui.sock";

    // Makes the folder when missing; throws PlatformFolderError when it is not safe to use.
    static std::filesystem::path folder();
    static std::filesystem::path path() { return folder() / fileName; }
};

} // namespace kadro
