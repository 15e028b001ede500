/*
 * Writes a scenario to disk as an AAF, its media and its sidecar, and makes altered copies of
 * fixtures already written. write() builds the image and the sidecar in memory before it puts out
 * any of the files. The two public copy methods apply their change to a copy of the scenario and
 * hand both to copy(), which has AAFWriter make the same change in the AAF. Media content depends
 * only on source name, length and sample rate, so it can be generated again identically.
 */
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "Morvane/Extraction/WAVWriter.h"
#include "Morvane/MorvaneFixtures/ScenarioAAFBuilder.h"
#include "Morvane/Writing/AAFWriter.h"
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace morvane::fixtures {

namespace {

std::filesystem::path sidecarPath(const std::filesystem::path& folder, const std::string& name) {
    return folder / (name + ".fixture.json");
}

// Fixtures written into one folder may share a source file only when they agree on its content.
void writeMedia(const std::filesystem::path& path, const Bytes& bytes) {
    // The media folder may not exist yet when the first source is written.
    std::filesystem::create_directories(path.parent_path());
    if (std::filesystem::exists(path)) {
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (existing == bytes) return;
        throw std::runtime_error("another fixture's media is already at " + path.string());
    }
    kadro::AtomicFile::write(path, bytes);
}

} // namespace

Bytes FixtureWriter::toneWAV(std::int64_t samples, std::int64_t sampleRate, std::size_t voice) {
    const auto dataSize = static_cast<std::uint32_t>(samples * 2);
    const auto head = WAVWriter::header(dataSize, static_cast<std::uint32_t>(sampleRate), 16, 1);
    Bytes out(head.begin(), head.end());
    out.reserve(head.size() + dataSize);
    // Voice 0 is 220 Hz, voice 1 is 440 Hz and voice 7 is 1760 Hz.
    const double hertz = 220.0 * static_cast<double>(voice + 1);
    for (std::int64_t i = 0; i < samples; ++i) {
        const double value = 0.25 * std::sin(2 * std::numbers::pi * hertz * static_cast<double>(i) /
                                             static_cast<double>(sampleRate));
        // The peak is 0.25 * 32767, rounded to 8192. Casting to unsigned below keeps the bits of
        // negative samples.
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
        kadro::appendLE(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

Bytes FixtureWriter::sourceWAV(const FixtureScenario& scenario, const std::string& source) {
    return sourceWAV(source, scenario.sourceLength(source), scenario.sampleRate);
}

Bytes FixtureWriter::sourceWAV(const std::string& source, std::int64_t length, std::int64_t sampleRate) {
    // Hashes the name into one of eight voices: "a.wav" gives voice 7 (1760 Hz), "b.wav" voice 0
    // (220 Hz). Different names can share a pitch. The unsigned char cast keeps the result the
    // same whether or not char is signed.
    std::size_t voice = 0;
    for (const char c : source)
        voice = voice * 31 + static_cast<unsigned char>(c);
    return toneWAV(length, sampleRate, voice % 8);
}

WrittenFixture FixtureWriter::write(const FixtureScenario& scenario, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const auto sources = scenario.sources();
    const auto lengths = scenario.sourceLengths();
    const auto tone = [&](const std::string& source) {
        return sourceWAV(source, lengths.at(source), scenario.sampleRate);
    };
    const Bytes image = ScenarioAAFBuilder(scenario, folder, tone).image();
    // Building the sidecar validates the scenario, so a broken one throws here, before the AAF is
    // written.
    WrittenFixture out{scenario, folder / (scenario.name + ".aaf"), sidecarPath(folder, scenario.name),
                       FixtureSidecar::of(scenario, folder)};
    kadro::AtomicFile::write(out.aaf, image);
    for (const auto& source : sources) {
        const auto path = mediaPath(scenario, source, folder);
        // Embedded sources have no path, and absent ones have a path but must get no file.
        if (path && scenario.placement(source) != MediaPlacement::absent) writeMedia(*path, tone(source));
    }
    // Comes last, so a media clash above leaves an AAF without a sidecar.
    out.sidecar.write(out.sidecarFile);
    return out;
}

// The changed scenario must already include the renames and the shift: the sidecar is computed
// from it, while the renames and frames arguments alter only the AAF.
WrittenFixture FixtureWriter::copy(const WrittenFixture& original, FixtureScenario changed,
                                   const std::filesystem::path& folder,
                                   const std::map<std::int64_t, std::string>& renames, std::int64_t frames) {
    std::filesystem::create_directories(folder);
    WrittenFixture out{changed, folder / (changed.name + ".aaf"), sidecarPath(folder, changed.name), {}};
    AAFWriter::renameTracks(original.aaf, out.aaf, renames, frames,
                            static_cast<std::uint32_t>(changed.rate.fps));
    // The copy's locators still name the original's media.
    out.sidecar = FixtureSidecar::of(changed, original.aaf.parent_path());
    out.sidecar.write(out.sidecarFile);
    return out;
}

WrittenFixture FixtureWriter::renamedCopy(const WrittenFixture& original, const std::filesystem::path& folder,
                                          const std::string& name,
                                          const std::map<std::int64_t, std::string>& renames) {
    FixtureScenario changed = original.scenario;
    changed.name = name;
    // An index out of range throws before copy() creates anything. A new name can also change the
    // sidecar's channel, as a rename to "Boom_L" makes the track left.
    for (const auto& [index, newName] : renames) {
        if (index < 0 || index >= static_cast<std::int64_t>(changed.tracks.size()))
            throw std::out_of_range("no track " + std::to_string(index) + " to rename");
        changed.tracks[static_cast<std::size_t>(index)].name = newName;
    }
    return copy(original, std::move(changed), folder, renames, 0);
}

WrittenFixture FixtureWriter::shiftedCopy(const WrittenFixture& original, const std::filesystem::path& folder,
                                          const std::string& name, std::int64_t frames) {
    FixtureScenario changed = original.scenario;
    changed.name = name;
    // Clip positions stay as they are and only their timecodes move: a shift of -25 at 25 fps
    // turns 90000 into 89975, or 00:59:59:00.
    changed.startFrames += frames;
    return copy(original, std::move(changed), folder, {}, frames);
}

} // namespace morvane::fixtures
