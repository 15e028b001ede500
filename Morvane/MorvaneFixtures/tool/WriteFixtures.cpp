// kadro-write-fixtures DIR: writes the pipeline scenarios and the benchmarks' large sessions into DIR,
// each in a folder of its own with its media and sidecar, for opening with any AAF reader.
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/LargeSessions.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include <exception>
#include <iostream>
#include <string_view>

using namespace morvane::fixtures;

int main(int argc, char** argv) {
    // An argument starting with "-" is an option, never a folder: "--help" asks for this text.
    const std::string_view usage = "usage: kadro-write-fixtures DIR\n";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << usage;
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << usage;
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        auto scenarios = PipelineFixtures::all();
        scenarios.push_back(LargeSessions::clips(250));
        scenarios.push_back(LargeSessions::clips(8000));
        scenarios.push_back(LargeSessions::reel());
        for (const auto& scenario : scenarios) {
            const auto written = FixtureWriter::write(scenario, dir / scenario.name);
            std::cout << written.aaf.string() << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "kadro-write-fixtures: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
