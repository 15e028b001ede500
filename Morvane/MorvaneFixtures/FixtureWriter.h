#pragma once
// Writes fixtures into a folder the test owns (a ScratchFolder): "{name}.aaf", its sidecar
// "{name}.fixture.json" and the media where the scenario places it; and renamed or timecode-shifted
// copies made by the product's AAF writer, whose sidecars come from the changed scenario. Fixtures
// written into one folder may share a source file name only when they give it the same content.
#include "Morvane/CFB/Bytes.h"
#include "Morvane/MorvaneFixtures/FixtureSidecar.h"
#include <filesystem>
#include <map>
#include <string>

namespace morvane::fixtures {

struct WrittenFixture {
    FixtureScenario scenario;
    std::filesystem::path aaf;
    std::filesystem::path sidecarFile;
    FixtureSidecar sidecar;
};

class FixtureWriter {
public:
    static WrittenFixture write(const FixtureScenario& scenario, const std::filesystem::path& folder);

    // A copy named `name` in `folder` with tracks renamed (by index among the sound tracks); the
    // media stays where the original's locators point.
    static WrittenFixture renamedCopy(const WrittenFixture& original, const std::filesystem::path& folder,
                                      const std::string& name,
                                      const std::map<std::int64_t, std::string>& renames);
    // A copy whose start timecode lies `frames` later (earlier when negative).
    static WrittenFixture shiftedCopy(const WrittenFixture& original, const std::filesystem::path& folder,
                                      const std::string& name, std::int64_t frames);

    // A source's file: a tone whose pitch its name chooses, as long as the scenario needs it.
    static Bytes sourceWAV(const FixtureScenario& scenario, const std::string& source);
    // A 16-bit mono WAV file of `samples` samples: a sine whose pitch `voice` chooses, at -12 dBFS.
    static Bytes toneWAV(std::int64_t samples, std::int64_t sampleRate, std::size_t voice);

private:
    static Bytes sourceWAV(const std::string& source, std::int64_t length, std::int64_t sampleRate);
    static WrittenFixture copy(const WrittenFixture& original, FixtureScenario changed,
                               const std::filesystem::path& folder,
                               const std::map<std::int64_t, std::string>& renames, std::int64_t frames);
};

} // namespace morvane::fixtures
