// ProToolsStandIn: a test double of the workstation's scripting service on a loopback port.
#include "StandIns/ProTools/Program/ProgramOptions.h"
#include "StandIns/ProTools/Program/StandInProgram.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv) {
    standin::ProgramOptions options;
    try {
        options = standin::ProgramOptions::parse(
            std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    } catch (const std::invalid_argument& error) {
        std::cerr << "ProToolsStandIn: " << error.what() << " (see --help)\n";
        return standin::StandInProgram::badUsage;
    }
    if (options.help) {
        std::cout << standin::ProgramOptions::usage;
        return 0;
    }
    if (options.print) return standin::StandInProgram::print(*options.print);
    standin::StandInProgram program(std::move(options));
    return program.run();
}
