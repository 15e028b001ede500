// libFuzzer target: a session record read straight from a binary property list, beside the same list
// read as a JSON value and decoded. Both routes refuse the same lists and read the same record from
// the others; a disagreement, a crash, a hang or an out-of-bounds read is a finding. Seeds: records
// written by the record writer, whose clips repeat keys as a session's do.
#include "Morvane/Models/AAFSessionPayload.h"

#include "KadroShared/Core/Coding/BinaryPropertyListReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListRecordReader.h"
#include "KadroShared/Core/Coding/BinaryPropertyListRecordWriter.h"
#include "KadroShared/Core/Coding/PropertyList.h"
#include "KadroShared/Testing/FuzzSeeds.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using morvane::AAFSessionPayload;

AAFSessionPayload::Clip clip(std::int64_t index, bool full) {
    AAFSessionPayload::Clip c;
    c.index = index;
    c.name = "take" + std::to_string(index) + ".wav";
    c.timelineStartSamples = index * 9600;
    c.durationSamples = 4800;
    if (!full) return c;
    c.originalName = "Take \xC3\xA9t\xC3\xA9 " + std::to_string(index);
    c.mobID = "urn:smpte:umid:060a2b34.0101" + std::to_string(index);
    c.sourceChannel = 1;
    c.sourceInSamples = 0;
    c.sourceOutSamples = 4800;
    c.channelCount = 1;
    c.metadata = std::map<std::string, std::string>{{"Scene", "12"}, {"Take", std::to_string(index)}};
    c.originalMediaPaths = std::vector<std::string>{"/Media/take.wav"};
    c.mergedMobIDs = std::vector<std::string>{"a", "b"};
    return c;
}

AAFSessionPayload session() {
    AAFSessionPayload s;
    s.info.name = "Reel 1";
    s.info.sampleRate = 48000;
    s.info.durationSeconds = 12.5;
    s.info.timelineFPS = 25;
    s.metadata.tier1 = AAFSessionPayload::Tier1{};
    s.metadata.tier1->timecodeRate = AAFSessionPayload::Rate{25.0, false, "25"};
    s.metadata.tier2 = AAFSessionPayload::Tier2{};
    s.metadata.tier2->markers = std::vector<AAFSessionPayload::Marker>{{"comment", 10, "01:00:00:10", "cut"}};
    for (std::int64_t t = 0; t < 2; ++t) {
        AAFSessionPayload::Track track;
        track.index = t;
        track.name = "Dialogue " + std::to_string(t + 1);
        track.channelCount = 1;
        for (std::int64_t c = 0; c < 4; ++c) track.clips.push_back(clip(t * 4 + c, c % 2 == 0));
        s.tracks.push_back(std::move(track));
    }
    s.videoTracks.push_back({0, "V1", 1, {{0, "picture", 0, 480000, "/Media/picture.mxf"}}});
    s.summary = AAFSessionPayload::Summary{2, 8, 8};
    return s;
}

std::vector<kadro::testing::FuzzSeed> seeds() {
    using Writer = kadro::plist::BinaryPropertyListRecordWriter;
    AAFSessionPayload empty;
    return {{"session", Writer::write(session())}, {"empty", Writer::write(empty)}};
}

template <class Read> std::optional<AAFSessionPayload> readOrRefuse(Read read) {
    try {
        return read();
    } catch (const kadro::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kadro::testing::FuzzSeeds::writeIfAsked(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!kadro::plist::BinaryPropertyListReader::isBinary(data, size)) return 0;
    const auto direct = readOrRefuse(
        [&] { return kadro::plist::BinaryPropertyListRecordReader::read<AAFSessionPayload>(data, size); });
    const auto viaJson =
        readOrRefuse([&] { return kadro::decode<AAFSessionPayload>(kadro::plist::fromData(data, size)); });
    if (direct != viaJson) std::abort();
    return 0;
}
