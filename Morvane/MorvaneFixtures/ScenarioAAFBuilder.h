#pragma once
// Turns a fixture scenario into an AAF image: a composition with a timecode slot, one sound slot
// per track (fillers, transitions for fades and crossfades, source clips), an event slot of comment
// markers, a master mob per clip and a file source mob per source with a locator or embedded data.
// Objects are written with the test object tree and laid out by CFBFixtureBuilder, so the image is
// a standard compound file that other container readers open.
#include "Morvane/CFB/Bytes.h"
#include "Morvane/MorvaneFixtures/FixtureScenario.h"
#include <filesystem>
#include <functional>
#include <string>

namespace morvane::fixtures {

class ScenarioAAFBuilder {
public:
    // `embeddedMedia` gives the file bytes of a source that the scenario embeds.
    using EmbeddedMedia = std::function<Bytes(const std::string& source)>;

    ScenarioAAFBuilder(const FixtureScenario& scenario, std::filesystem::path mediaRoot,
                       EmbeddedMedia embeddedMedia);

    Bytes image() const;

    // A deterministic 32-byte mob ID for (scenario name, kind, index).
    static Bytes mobID(const std::string& scenarioName, char kind, std::size_t index);
    // "file:///..." with everything but unreserved characters and "/" percent-encoded.
    static std::string fileURL(const std::filesystem::path& path);

private:
    const FixtureScenario& scenario_;
    std::filesystem::path mediaRoot_;
    EmbeddedMedia embeddedMedia_;
};

} // namespace morvane::fixtures
