// The background daemon: serves the user's panel socket until it is idle or asked to shut down.
#include "Kadro2PanelDaemon/Entry/Kadro2PanelDaemon.h"

#include <cstdlib>

int main(int argc, char** argv) {
    const int status = kadro::Kadro2PanelDaemon::main(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    std::exit(status);
}
