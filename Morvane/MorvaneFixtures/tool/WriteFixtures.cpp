// kadro-write-fixtures DIR: writes the pipeline scenarios and the benchmarks' large sessions into DIR,
// each in a folder of its own with its media and sidecar, for opening with any AAF reader.
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include <exception>
#include <iostream>

namespace {

using namespace morvane::fixtures;

// The benchmarks' made-up session: 8 tracks of `clips` 0.1 s clips, each its own missing source.
FixtureScenario largeSession(std::int64_t clips) {
    FixtureScenario scenario;
    scenario.name = "clips" + std::to_string(clips);
    scenario.media = MediaPlacement::absent;
    for (std::int64_t t = 0; t < 8; ++t) {
        ScenarioTrack track{"Track " + std::to_string(t + 1), {}};
        for (std::int64_t c = t; c < clips; c += 8)
            track.clips.push_back({"take" + std::to_string(c) + ".wav", "",
                                   static_cast<std::int64_t>(track.clips.size()) * 9600, 4800, 0, 0, 0, 0});
        scenario.tracks.push_back(std::move(track));
    }
    return scenario;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kadro-write-fixtures DIR\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        auto scenarios = PipelineFixtures::all();
        scenarios.push_back(largeSession(250));
        scenarios.push_back(largeSession(8000));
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
