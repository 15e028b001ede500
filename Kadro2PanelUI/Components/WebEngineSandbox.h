#pragma once
// The embedded browser refuses to start as root with its sandbox on, and takes the host with it. As
// root, before the first web view, the panel sets the switch Qt WebEngine documents for that case
// (QTWEBENGINE_DISABLE_SANDBOX) and logs it once; a switch the environment already gives is left alone.
#include <string>

namespace kadro {

class WebEngineSandbox {
public:
    WebEngineSandbox() = delete;

    // Whether the switch must be set for a process of user `uid` with these variables (unset: empty).
    static bool needsSwitch(unsigned uid, const std::string& disableSandbox, const std::string& chromiumFlags);

    // Sets the switch when needed, once per process; call before any web engine object is made and,
    // since it may add a variable to the environment, before the panel starts threads.
    static void prepare();
};

} // namespace kadro
