/*
 * Builds the object tree of a session bottom-up and serialises it as a compound file. References
 * run from a composition clip to a master mob, from there to a file source mob, and end at an
 * all-zero mob id. image() therefore makes the file mobs first, then the master mobs and sound
 * slots, then the composition, and wraps them in content storage, header and root. Mob ids are
 * computed from the scenario's name, and dates are fixed, so nothing here depends on the clock or
 * on chance. The free helpers each make one kind of object and leave linking it to their caller.
 */
#include "Morvane/MorvaneFixtures/ScenarioAAFBuilder.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "Morvane/MorvaneFixtures/CFBFixtureBuilder.h"
#include "Morvane/MorvaneFixtures/FixtureMetaDictionary.h"
#include "Morvane/MorvaneFixtures/FixtureSidecar.h"
#include "Morvane/MorvaneFixtures/ObjectModelTestTree.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

namespace morvane::fixtures {

namespace {

using testing::aafClass;
using testing::TestNode;
using testing::TestObject;

// Short class numbers that aafClass turns into full class ids. The 16-bit constants after them are
// property ids, used next to those from pid.
constexpr std::uint8_t fillerClass = 0x09, operationGroupClass = 0x0A, transitionClass = 0x17,
                       commentMarkerClass = 0x08, contentStorageClass = 0x18, headerClass = 0x2F,
                       timelineSlotClass = 0x3B, eventSlotClass = 0x39, pcmDescriptorClass = 0x48,
                       networkLocatorClass = 0x32, essenceDataClass = 0x23;
constexpr std::uint8_t identificationClass = 0x30;
constexpr std::uint16_t transitionCutPoint = 0x1802, fileDescriptorLength = 0x3002, essenceDataData = 0x2702,
                        headerLastModified = 0x3B02, mobLastModified = 0x4404, mobCreationTime = 0x4405,
                        pcmAverageBPS = 0x3D09, pcmBlockAlign = 0x3D0A, identificationCompanyName = 0x3C01,
                        identificationProductID = 0x3C05, identificationDate = 0x3C06,
                        identificationGenerationAUID = 0x3C09;
// Key width of both keyed sets in the content storage; it must equal the length of what mobID()
// returns.
constexpr std::uint8_t mobIDSize = 32;

// Numerator first, then denominator, each cut to 32 bits and written little-endian, so 48000/1
// takes eight bytes. Larger values would lose their high bits.
Bytes rationalBytes(std::int64_t num, std::int64_t den) {
    Bytes out = testing::le(static_cast<std::uint32_t>(num), 4);
    const Bytes d = testing::le(static_cast<std::uint32_t>(den), 4);
    out.insert(out.end(), d.begin(), d.end());
    return out;
}

// Fixtures are dated alike so that each writes the same bytes: year, month, day, hour, minute, second, 1/250 s.
Bytes fixtureTimeStamp() {
    Bytes out = testing::le(2026, 2);
    for (const std::uint8_t b : {1, 1, 12, 0, 0, 0})
        out.push_back(b);
    return out;
}

// The text must parse as an id, since the result is used without a test; the callers here pass
// literals.
Bytes auidBytes(const char* hex) {
    const auto bytes = AUID::fromHex(hex)->bytesLE();
    return Bytes(bytes.begin(), bytes.end());
}

// Who wrote the file, as every header lists it.
TestObject identification() {
    TestObject id(aafClass(identificationClass));
    id.string(identificationCompanyName, "Kadro");
    id.string(pid::identificationProductName, "Kadro fixture writer");
    id.string(pid::identificationProductVersionString, "1.0");
    id.raw(identificationProductID, 0x82, auidBytes("6b616472-6f66-6978-7475-726573000001"));
    id.raw(identificationDate, 0x82, fixtureTimeStamp());
    id.raw(identificationGenerationAUID, 0x82, auidBytes("6b616472-6f66-6978-7475-726573000002"));
    return id;
}

// The length counts edit units of the slot that will hold the component: samples in a sound slot,
// timecode units in the timecode slot. The data definition is a weak reference, so it resolves
// only against an entry of the dictionary written into the same header.
TestObject component(std::uint8_t cls, std::int64_t length,
                     const AUID& dataDef = AAFWellKnownIDs::dataDefSound) {
    TestObject c(aafClass(cls));
    c.weakRef(pid::componentDataDefinition, dataDef, FixtureMetaDictionary::dataDefinitionsTag,
              FixtureMetaDictionary::definitionIdentification);
    c.integer(pid::componentLength, length);
    return c;
}

// A marker or the sequence holding them: descriptive metadata, no length.
TestObject markerComponent(const AUID& cls) {
    TestObject c(cls);
    c.weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefDescriptiveMetadata,
              FixtureMetaDictionary::dataDefinitionsTag, FixtureMetaDictionary::definitionIdentification);
    return c;
}

// The start time is an offset into the target mob's slot, not a place on the timeline; the place
// follows from the components before the clip in its sequence.
TestObject sourceClip(const Bytes& target, std::int64_t length, std::int64_t startTime) {
    TestObject clip(AAFWellKnownIDs::sourceClip);
    clip.weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound, FixtureMetaDictionary::dataDefinitionsTag,
                 FixtureMetaDictionary::definitionIdentification);
    clip.integer(pid::componentLength, length);
    clip.raw(pid::sourceReferenceSourceID, 0x82, target);
    // An all-zero target ends the chain and goes with slot 0. Any other target is a master or file
    // mob, whose single slot has the number 1.
    clip.integer(pid::sourceReferenceSourceMobSlotID, target == Bytes(32, 0) ? 0 : 1, 4);
    clip.integer(pid::sourceClipStartTime, startTime);
    return clip;
}

// The transition and the dissolve inside it carry the same length, and the cut point falls
// halfway: a 24000-sample crossfade cuts at 12000. Fades use this too, with a filler on the silent
// side.
TestObject transition(std::int64_t length) {
    TestObject t = component(transitionClass, length);
    TestObject dissolve = component(operationGroupClass, length);
    dissolve.weakRef(pid::operationGroupOperation, FixtureMetaDictionary::monoAudioDissolve(),
                     FixtureMetaDictionary::operationDefinitionsTag, FixtureMetaDictionary::definitionIdentification);
    t.strong(pid::transitionOperationGroup, std::move(dissolve), "OperationGroup");
    t.integer(transitionCutPoint, length / 2);
    return t;
}

// The edit rate given here sets the unit of every length and position in the segment, so it must
// be the rate the caller used when computing them.
TestObject timelineSlot(TestObject segment, std::int64_t slotID, std::int64_t num, std::int64_t den) {
    TestObject s(aafClass(timelineSlotClass));
    s.integer(pid::mobSlotSlotID, slotID, 4);
    s.raw(pid::timelineMobSlotEditRate, 0x82, rationalBytes(num, den));
    s.integer(pid::timelineMobSlotOrigin, 0);
    return std::move(s.strong(pid::mobSlotSegment, std::move(segment), "Segment"));
}

TestObject mob(const AUID& cls, const Bytes& id, const std::string& name,
               const std::vector<TestObject>& slots) {
    TestObject m(cls);
    m.raw(pid::mobMobID, 0x82, id);
    m.string(pid::mobName, name);
    m.raw(mobLastModified, 0x82, fixtureTimeStamp());
    m.raw(mobCreationTime, 0x82, fixtureTimeStamp());
    return std::move(m.collection(pid::mobSlots, slots, false, "Slots"));
}

// Fillers bring each clip to its place; a fade-in pulls it back over the filler before it, a
// crossfade over the clip before it, and a fade-out overlaps the filler after it.
std::vector<TestObject> trackComponents(const ScenarioTrack& track, const std::vector<Bytes>& masterIDs) {
    std::vector<TestObject> components;
    // Where the next component would begin, in samples from the start of the track. A transition
    // overlaps both its neighbours, so it moves this position back by its length instead of
    // forward.
    std::int64_t cursor = 0;
    for (std::size_t i = 0; i < track.clips.size(); ++i) {
        const auto& clip = track.clips[i];
        if (clip.crossfade > 0) {
            // No filler goes here, because a crossfade joins two clips directly. The clip lands at
            // its start only if the overlap equals the end of the clip before minus that start.
            components.push_back(transition(clip.crossfade));
        } else {
            // The filler runs past the clip's start by the fade-in, which the transition then
            // takes back. With a clip ending at 192000 and the next at 240000 with a 4800 fade-in,
            // the filler is 52800 long and the transition returns to 240000. For a fade-in at
            // position 0 this also puts a filler before the transition.
            const std::int64_t filler = clip.start + clip.fadeIn - cursor;
            if (filler > 0) components.push_back(component(fillerClass, filler));
            if (clip.fadeIn > 0) components.push_back(transition(clip.fadeIn));
        }
        components.push_back(sourceClip(masterIDs[i], clip.length, clip.sourceOffset));
        cursor = clip.end();
        if (clip.fadeOut > 0) {
            components.push_back(transition(clip.fadeOut));
            // The fade-out eats into what follows, so the next filler must be longer by the same
            // amount. Even a clip that starts right at this one's end gets a filler as long as the
            // fade-out.
            cursor -= clip.fadeOut;
        }
    }
    // A transition needs a segment on both sides, so a fade-out on the last clip gets its own
    // filler. It is exactly as long as the fade, which keeps the sequence's total equal to
    // trackEnd().
    if (!track.clips.empty() && track.clips.back().fadeOut > 0)
        components.push_back(component(fillerClass, track.clips.back().fadeOut));
    return components;
}

// Takes the last clip's end as the track's end, so the clips must be in timeline order. An empty
// track has length 0.
std::int64_t trackEnd(const ScenarioTrack& track) {
    return track.clips.empty() ? 0 : track.clips.back().end();
}

// Timecode frames in the units of the scenario's timecode slot: samples at an audio rate, rounded to nearest.
std::int64_t timecodeUnits(const FixtureScenario& s, std::int64_t frames) {
    // Below 1000 units per second the slot is taken to count frames, and the number passes through
    // unchanged. Otherwise it goes through seconds: 90000 frames at 25 fps are 3600 s, or
    // 172800000 units at 48000.
    if (!s.timecodeSlotRate || s.timecodeSlotRate->first < 1000 * s.timecodeSlotRate->second) return frames;
    const long double seconds =
        static_cast<long double>(frames) * s.rate.editRateDenominator() / s.rate.editRateNumerator();
    return std::llround(seconds * s.timecodeSlotRate->first / s.timecodeSlotRate->second);
}

// Converts the test tree's nodes, class ids kept, for the standard layout.
testing::FixtureNode fixtureNode(const TestNode& node) {
    // Streams end the recursion. A storage converts its children first, then gets its class id,
    // which tells a reader what object the storage holds.
    if (!node.isStorage) return testing::FixtureNode::stream(node.name, node.content);
    std::vector<testing::FixtureNode> children;
    for (const auto& child : node.children)
        children.push_back(fixtureNode(child));
    auto out = testing::FixtureNode::storage(node.name, std::move(children));
    out.classID = node.classID.bytesLE();
    return out;
}

} // namespace

// The scenario is kept by reference, so it must outlive the builder and must not be a temporary.
// It is validated once, here, and image() relies on that.
ScenarioAAFBuilder::ScenarioAAFBuilder(const FixtureScenario& scenario, std::filesystem::path mediaRoot,
                                       EmbeddedMedia embeddedMedia)
    : scenario_(scenario), mediaRoot_(std::move(mediaRoot)), embeddedMedia_(std::move(embeddedMedia)) {
    scenario_.validate();
}

// The kind letter separates file ('F'), master ('M') and composition ('C') mobs that share an
// index. Sixteen fixed bytes, eight of hash and eight of index make up the 32.
Bytes ScenarioAAFBuilder::mobID(const std::string& scenarioName, char kind, std::size_t index) {
    // FNV-1a over the name, the kind and the index, spread over the UMID's material number.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&](std::uint8_t byte) { hash = (hash ^ byte) * 0x100000001b3ull; };
    for (const char c : scenarioName)
        mix(static_cast<std::uint8_t>(c));
    mix(static_cast<std::uint8_t>(kind));
    for (int k = 0; k < 8; ++k)
        mix(static_cast<std::uint8_t>(index >> (8 * k)));
    Bytes id = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                0x01, 0x01, 0x0f, 0x00, 0x13, 0x00, 0x00, 0x00};
    kadro::appendLE(id, hash);
    // The index stays visible beside the hash, so ids within a scenario differ even if two hashes
    // were equal. For kind 'M' (0x4D) and index 1 the first of these bytes is 0x4C and the other
    // seven are 0x4D.
    for (int k = 0; k < 8; ++k)
        id.push_back(static_cast<std::uint8_t>(index >> (8 * k)) ^ static_cast<std::uint8_t>(kind));
    return id;
}

std::string ScenarioAAFBuilder::fileURL(const std::filesystem::path& path) {
    std::string out = "file://";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminating zero.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

Bytes ScenarioAAFBuilder::image() const {
    const auto& s = scenario_;
    // Each set's elements with the 32-byte mob ids that key them.
    std::vector<TestObject> mobs, essences;
    std::vector<Bytes> mobKeys, essenceKeys;

    // File source mobs, one per source.
    const auto sources = s.sources();
    const auto lengths = s.sourceLengths();
    std::map<std::string, std::size_t> sourceIndex;
    std::vector<Bytes> fileIDs;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        fileIDs.push_back(mobID(s.name, 'F', k));
        // Lets the master mobs below find their file mob by source name, so clips that share a
        // source point at one file mob.
        sourceIndex[sources[k]] = k;
        const std::int64_t length = lengths.at(sources[k]);
        TestObject descriptor(aafClass(pcmDescriptorClass));
        descriptor.raw(pid::fileDescriptorSampleRate, 0x82, rationalBytes(s.sampleRate, 1));
        descriptor.integer(fileDescriptorLength, length);
        descriptor.raw(pid::soundAudioSamplingRate, 0x82, rationalBytes(s.sampleRate, 1));
        descriptor.integer(pid::soundQuantizationBits, 16, 4);
        descriptor.integer(pid::soundChannels, 1, 4);
        descriptor.integer(pcmBlockAlign, 2, 2); // one 16-bit channel
        descriptor.integer(pcmAverageBPS, s.sampleRate * 2, 4);
        // With a path, the descriptor points at the media file through a locator. Without one, the
        // media goes into the container as essence data.
        if (const auto path = mediaPath(s, sources[k], mediaRoot_)) {
            TestObject locator(aafClass(networkLocatorClass));
            locator.string(pid::networkLocatorURLString, fileURL(*path));
            descriptor.collection(pid::essenceDescriptorLocators, {locator}, false, "Locators");
        } else {
            TestObject essence(aafClass(essenceDataClass));
            // The essence carries the file mob's own id; this shared id is the only link between
            // the mob and its samples.
            essence.raw(pid::essenceDataMobID, 0x82, fileIDs.back());
            // A stream property: its byte order ('U', none given), then the name of the stream.
            Bytes dataStream{0x55};
            const Bytes streamName = testing::utf16("Data-" + StorageName::hex(essenceDataData));
            dataStream.insert(dataStream.end(), streamName.begin(), streamName.end());
            essence.raw(essenceDataData, 0x42, std::move(dataStream));
            // The stream's name must be the same as the one stored in the property above, or the
            // property would point at nothing.
            essence.extra(testing::streamNode("Data-" + StorageName::hex(essenceDataData), embeddedMedia_(sources[k])));
            essences.push_back(std::move(essence));
            essenceKeys.push_back(fileIDs.back());
        }
        auto file = mob(AAFWellKnownIDs::sourceMob, fileIDs.back(), sources[k],
                        {timelineSlot(sourceClip(Bytes(32, 0), length, 0), 1, s.sampleRate, 1)});
        file.strong(pid::sourceMobEssenceDescription, descriptor, "Descriptor");
        mobs.push_back(std::move(file));
        mobKeys.push_back(fileIDs.back());
    }

    // A master mob per clip, and the composition's sound slots.
    std::vector<TestObject> slots;
    const auto [tcRateNum, tcRateDen] =
        s.timecodeSlotRate.value_or(std::pair{s.rate.editRateNumerator(), s.rate.editRateDenominator()});
    // The timecode component runs for 3600 nominal seconds whatever the tracks' length: 90000
    // frames at 25 before conversion. Length and start go through the same conversion, as both are
    // in the slot's units.
    auto tc = component(0x14, timecodeUnits(s, s.rate.fps * 3600), AAFWellKnownIDs::dataDefTimecode);
    tc.integer(pid::timecodeStart, timecodeUnits(s, s.startFrames));
    tc.integer(pid::timecodeFPS, s.rate.fps, 2);
    tc.raw(pid::timecodeDrop, 0x82, {static_cast<std::uint8_t>(s.rate.dropFrame ? 1 : 0)});
    slots.push_back(timelineSlot(std::move(tc), 1, tcRateNum, tcRateDen));
    // Counts on across tracks instead of restarting, because it feeds the master mob ids; the
    // first clips of two tracks would otherwise share an id.
    std::size_t clipIndex = 0;
    for (std::size_t t = 0; t < s.tracks.size(); ++t) {
        const auto& track = s.tracks[t];
        std::vector<Bytes> masterIDs;
        for (const auto& clip : track.clips) {
            masterIDs.push_back(mobID(s.name, 'M', clipIndex++));
            // The master mob spans the whole source from 0. The part a clip uses is chosen in the
            // composition, by the source offset that trackComponents() passes on.
            mobs.push_back(mob(AAFWellKnownIDs::masterMob, masterIDs.back(), clip.clipName(),
                               {timelineSlot(sourceClip(fileIDs[sourceIndex.at(clip.source)],
                                                        lengths.at(clip.source), 0),
                                             1, s.sampleRate, 1)}));
            mobKeys.push_back(masterIDs.back());
        }
        auto sequence = component(0x0F, trackEnd(track));
        sequence.collection(pid::sequenceComponents, trackComponents(track, masterIDs), false, "Components");
        // Slot 1 is the timecode, so sound slots start at 2 while physical track numbers start at
        // 1. Three tracks take slots 2 to 4, and markers would take slot 5.
        auto slot = timelineSlot(std::move(sequence), static_cast<std::int64_t>(t) + 2, s.sampleRate, 1);
        slot.string(pid::mobSlotSlotName, track.name);
        slot.integer(pid::mobSlotPhysicalTrackNumber, static_cast<std::int64_t>(t) + 1, 4);
        slots.push_back(std::move(slot));
    }
    if (!s.markers.empty()) {
        std::vector<TestObject> markers;
        for (const auto& marker : s.markers) {
            TestObject m = markerComponent(aafClass(commentMarkerClass));
            // The event slot runs at the frame rate, so the position is a frame count from the
            // composition's start, not samples or a timecode.
            m.integer(pid::eventPosition, marker.frame);
            if (!marker.comment.empty()) m.string(pid::eventComment, marker.comment);
            markers.push_back(std::move(m));
        }
        TestObject sequence = markerComponent(AAFWellKnownIDs::sequence);
        sequence.collection(pid::sequenceComponents, markers, false, "Components");
        TestObject slot(aafClass(eventSlotClass));
        slot.integer(pid::mobSlotSlotID, static_cast<std::int64_t>(s.tracks.size()) + 2, 4);
        slot.raw(pid::eventMobSlotEditRate, 0x82,
                 rationalBytes(s.rate.editRateNumerator(), s.rate.editRateDenominator()));
        slot.strong(pid::mobSlotSegment, std::move(sequence), "Segment");
        slots.push_back(std::move(slot));
    }
    mobs.push_back(mob(AAFWellKnownIDs::compositionMob, mobID(s.name, 'C', 0), s.name, slots));
    mobKeys.push_back(mobID(s.name, 'C', 0));

    TestObject content(aafClass(contentStorageClass));
    // Objects and keys are matched by position, so every push to mobs needs its push to mobKeys in
    // the same order. The same holds for the essences.
    content.keyedSet(pid::contentStorageMobs, mobs, pid::mobMobID, mobIDSize, mobKeys, "Mobs");
    if (!essences.empty())
        content.keyedSet(pid::contentStorageEssenceData, essences, pid::essenceDataMobID, mobIDSize, essenceKeys,
                         "EssenceData");
    TestObject header(aafClass(headerClass));
    header.integer(pid::headerByteOrder, 0x4949, 2);
    header.raw(headerLastModified, 0x82, fixtureTimeStamp());
    header.collection(pid::headerIdentificationList, {identification()}, false, "IdentificationList");
    header.raw(pid::headerVersion, 0x82, {1, 1});
    header.integer(pid::headerObjectModelVersion, 1, 4);
    header.strong(pid::headerDictionary, FixtureMetaDictionary::dictionary(), "Dictionary");
    header.strong(pid::headerContent, content, "Content");
    TestObject root;
    // The meta dictionary is built from the header's finished tree, so whatever belongs in the
    // header has to be added before this line.
    root.strong(pid::rootMetaDictionary, FixtureMetaDictionary::metaDictionary(header.node("Header")), "MetaDictionary");
    root.strong(pid::rootHeader, header, "Header");

    testing::CFBFixtureBuilder builder;
    // The root object has no node of its own among the children, so its class id is handed to the
    // builder separately.
    builder.rootClass(FixtureMetaDictionary::rootClass());
    for (const auto& child : root.rootChildren())
        builder.add(fixtureNode(child));
    builder.add(testing::FixtureNode::stream("referenced properties", FixtureMetaDictionary::referencedProperties()));
    return builder.build().image;
}

} // namespace morvane::fixtures
