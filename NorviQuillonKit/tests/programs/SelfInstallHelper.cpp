// A stand-in helper application for the self-install tests: it installs the folder it runs from.
#include "NorviQuillonKit/QuillonWire/PanelHelperSelfInstall.h"

#include <span>

int main(int argc, char** argv) {
    const quillon::PanelPaths paths(quillon::PanelDaemonPackaging(
        "helperd", "Test Helper", "com.norvi.test.helper", "helperd", "com.norvi.test", "test.sock"));
    const std::span<const char* const> arguments(argv + 1, static_cast<std::size_t>(argc - 1));
    if (auto status = quillon::PanelHelperSelfInstall::runIfRequested(arguments, paths)) return *status;
    return 2;
}
