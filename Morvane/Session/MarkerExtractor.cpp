/*
 * Turns the marker components on a timeline's slots into document records with a position, a
 * timecode label, a comment and named extra properties. Candidates are gathered first, each with
 * its slot's edit rate, because a component alone does not tell how its position counts. The
 * identifiers of their extra properties then steer a walk of the file's meta-dictionary, and the
 * names it finds are used as each record is built. Nothing is kept between calls, and a timeline
 * without markers never starts the dictionary walk.
 */
#include "Morvane/Session/MarkerExtractor.h"

#include "Morvane/Models/AAFParseError.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "Morvane/CFB/ByteReader.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/Session/StoredValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace morvane {

namespace {

// The walk keeps no list of objects it has been to, so this cap is also what ends it if references
// lead back to an earlier object. Identifiers still unnamed by then get the "pid_0x" form.
constexpr std::size_t maxVisitedDefinitions = 50'000;

constexpr std::uint8_t classEvent = 0x06;
constexpr std::uint8_t classCommentMarker = 0x08;
constexpr std::uint8_t classDescriptiveMarker = 0x41;
constexpr std::uint8_t classEventSlot = 0x39;

// Byte 7 is the high byte of the identifier's third field, stored little-endian. It is the only
// byte compared, for slots and components alike.
std::uint8_t classByte(const AAFObject& object) { return object.classID().bytesLE()[7]; }

// Needs a rational that is present with a denominator other than 0; both callers test that first.
// 30000/1001 gives about 29.97.
double rateOf(const std::optional<AAFObject::Rational>& r) {
    return static_cast<double>(r->num) / static_cast<double>(r->den);
}

// A timeline rate that is missing or has a zero denominator gives way to the event slot's own
// rate. 0 stands for no usable rate, which callers test with "> 0".
double slotEditRate(const AAFObject& slot) {
    if (const auto r = slot.rational(pid::timelineMobSlotEditRate); r && r->den != 0) return rateOf(r);
    if (const auto r = slot.rational(pid::eventMobSlotEditRate)) return r->den == 0 ? 0 : rateOf(r);
    return 0;
}

// Nothing for other classes, which is how both the candidate search and marker() tell markers from
// ordinary components.
std::optional<std::string> markerType(const AAFObject& component) {
    switch (classByte(component)) {
    case classEvent: return "Event";
    case classCommentMarker: return "CommentMarker";
    case classDescriptiveMarker: return "DescriptiveMarker";
    default: return std::nullopt;
    }
}

// The position in timecode frames; nothing when the conversion leaves the 64-bit range. A slot
// on the timecode's frame grid (its nominal or its real rate) counts frames as they stand.
std::optional<std::int64_t> timecodeFrames(std::int64_t position, double rate, const TimecodeCounting& counting,
                                           std::int64_t tcStartFrames) {
    // The caller has already made sure that the rate is above 0, so the division below is defined.
    std::int64_t frames = position;
    // The tolerance is narrower than the gap between 29.97 and 30, so the two grids are tested
    // separately. On a 48000 slot with 25-frame timecode neither matches, and position 96000
    // becomes 96000 / 48000 * 25 = 50 frames.
    if (std::abs(rate - static_cast<double>(counting.fps)) > 0.01 && std::abs(rate - counting.frameRate) > 0.01) {
        const double converted = std::trunc(static_cast<double>(position) / rate * counting.frameRate);
        // Written as a negation so that NaN is refused too. The bound lies just under 2^63, which
        // keeps the cast below defined.
        if (!(std::abs(converted) < 9.2e18)) return std::nullopt;
        frames = static_cast<std::int64_t>(converted);
    }
    return kadro::checkedAdd(frames, tcStartFrames);
}

// Whether any child of the object is a storage: references, by property or by name, only ever
// reach storages, so an object without one refers to nothing.
bool holdsStorages(const AAFObject& object) {
    return !object.store()->childStorages(object.dirIndex()).empty();
}

// Reads three little-endian 16-bit values, so the caller must have checked for at least 6 bytes.
std::string colourText(const Bytes& value) {
    char text[96];
    std::snprintf(text, sizeof text, "{'red': %u, 'green': %u, 'blue': %u}", unsigned{loadU16LE(value.data())},
                  unsigned{loadU16LE(value.data() + 2)}, unsigned{loadU16LE(value.data() + 4)});
    return text;
}

// Falls back to the identifier in four hex digits, so a property the dictionary does not name is
// still written: 0xff01 becomes "pid_0xff01".
std::string propertyName(std::uint16_t id, const MarkerExtractor::PropertyNames& names) {
    if (const auto it = names.find(id); it != names.end()) return it->second;
    char text[16];
    std::snprintf(text, sizeof text, "pid_0x%04x", unsigned{id});
    return text;
}

// A property a marker's record does not hold, written under its name.
bool isExtraProperty(std::uint16_t id) {
    // Position and comment have fields of their own in the record; length and data definition are
    // left out of the document. The same test picks the names to look up and the properties to
    // write, so the two stay in step.
    return id != pid::eventPosition && id != pid::eventComment && id != pid::componentLength &&
           id != pid::componentDataDefinition;
}

// Entries are keyed by name, so if two identifiers share one, the later in pids() order replaces
// the earlier. Values that read as empty text are dropped.
void addExtraProperties(const AAFObject& component, const MarkerExtractor::PropertyNames& names,
                        std::map<std::string, std::string>& into) {
    for (const auto id : component.properties().pids()) {
        if (!isExtraProperty(id)) continue;
        const auto name = propertyName(id, names);
        const auto value = component.properties().bytes(id).value_or(Bytes{});
        // The colour is recognised by its dictionary name, not by its identifier. Under 6 bytes it
        // is read as text like the rest.
        std::string text = name == "CommentMarkerColor" && value.size() >= 6 ? colourText(value)
                                                                              : StoredValues::utf16String(value);
        if (!text.empty()) into[name] = std::move(text);
    }
}

// A marker of the timeline and its slot's edit rate.
struct Candidate {
    AAFObject component;
    double rate;
};

// The timeline's markers, in slot order, then component order.
std::vector<Candidate> candidates(const AAFObject& timeline, const TimecodeCounting& counting) {
    std::vector<Candidate> found;
    for (const auto& slot : timeline.refChildren(pid::mobSlots)) {
        const auto segment = slot.strongRefChild(pid::mobSlotSegment);
        if (!segment) continue;
        double rate = slotEditRate(slot);
        const bool isEventSlot = classByte(slot) == classEventSlot;
        // Without a positive rate, an event slot's positions are taken as timecode frames. Other
        // slots keep their rate of 0, and their markers get no timecode.
        if (isEventSlot && !(rate > 0)) rate = static_cast<double>(counting.fps);
        auto components = segment->refChildren(pid::sequenceComponents);
        if (components.empty()) {
            // An event slot may hold its marker directly as the segment instead of inside a
            // sequence, so the segment itself becomes the one component to test.
            if (!isEventSlot) continue;
            components.push_back(*segment);
        }
        for (auto& component : components)
            if (markerType(component)) found.push_back({std::move(component), rate});
    }
    return found;
}

// Local property identifier to name from the meta-dictionary, the first definition winning; with
// `wanted` (sorted), only those, the walk ending once each is named.
MarkerExtractor::PropertyNames walkNames(const AAFFile& aaf, const std::vector<std::uint16_t>* wanted) {
    // Works depth first on an explicit stack, so deep nesting costs no call depth. The last object
    // pushed is visited first, and "first definition" means first in that order.
    MarkerExtractor::PropertyNames names;
    if (wanted && wanted->empty()) return names;
    auto dictionary = aaf.root().strongRefChild(pid::rootMetaDictionary);
    if (!dictionary) return names;
    // Counts down to the early exit, so `wanted` must hold no duplicates: a repeated identifier is
    // named once and the count would never reach 0.
    std::size_t unnamed = wanted ? wanted->size() : 0;
    // Taken before the dictionary is moved into the work list, as the loop needs it to recognise
    // the dictionary itself.
    const auto dictionaryIndex = dictionary->dirIndex();
    std::vector<AAFObject> work{std::move(*dictionary)};
    std::size_t visited = 0;
    while (!work.empty()) {
        const AAFObject object = std::move(work.back());
        work.pop_back();
        if (++visited > maxVisitedDefinitions) break;
        const auto nameBytes = object.properties().view(pid::metaDefinitionName);
        const auto localID = object.properties().view(pid::propertyDefinitionLocalIdentification);
        // Only an object with both a name and a local identifier of two bytes or more can name a
        // property. Others are just walked through.
        if (nameBytes && localID && localID->size() >= 2) {
            const auto id = loadU16LE(localID->data());
            const bool named = names.contains(id);
            if (!named && (!wanted || std::binary_search(wanted->begin(), wanted->end(), id))) {
                // An empty name does not claim the identifier, so a later definition can still
                // supply one.
                auto name = StoredValues::utf16String(*nameBytes);
                if (!name.empty()) {
                    names.emplace(id, std::move(name));
                    if (wanted && --unnamed == 0) break;
                }
            }
        }
        if (!holdsStorages(object)) continue;
        for (const auto id : object.properties().pids()) {
            // Property definitions are held by class definitions; the type definitions hold none.
            if (id == pid::metaDictionaryTypeDefinitions && object.dirIndex() == dictionaryIndex) continue;
            // A damaged definition names nothing: the walk goes on past it, as the file check,
            // which reads no definitions, does.
            try {
                if (auto child = object.strongRefChild(id)) {
                    work.push_back(std::move(*child));
                    continue;
                }
                for (auto& element : object.refChildren(id)) work.push_back(std::move(element));
            } catch (const morvane::AAFParseError&) {
            }
        }
    }
    return names;
}

} // namespace

// A position without a usable rate, or one whose conversion overflows, still keeps its stored
// value; only the timecode stays unset. For example, position 100 on a 25 fps slot with a start of
// 90000 is labelled from frame 90100, or 01:00:04:00 without drop frames.
std::optional<DocumentMarker> MarkerExtractor::marker(const AAFObject& component, double slotEditRate,
                                                      std::int64_t tcStartFrames,
                                                      const TimecodeCounting& counting,
                                                      const PropertyNames& pidNames) {
    const auto type = markerType(component);
    if (!type) return std::nullopt;
    DocumentMarker out;
    auto& record = out.record;
    record.kind = *type;
    if (const auto position = component.integer(pid::eventPosition)) {
        record.positionFrames = *position;
        if (slotEditRate > 0 && counting.fps > 0)
            if (const auto frames = timecodeFrames(*position, slotEditRate, counting, tcStartFrames))
                record.timecode = counting.label(*frames);
    }
    if (const auto comment = component.properties().view(pid::eventComment)) {
        auto text = StoredValues::utf16String(*comment);
        if (!text.empty()) record.comment = std::move(text);
    }
    addExtraProperties(component, pidNames, out.properties);
    return out;
}

std::vector<DocumentMarker> MarkerExtractor::extractMarkers(const AAFFile& aaf,
                                                            const std::optional<AAFObject>& timeline,
                                                            std::int64_t tcStartFrames,
                                                            const TimecodeCounting& counting) {
    std::vector<DocumentMarker> records;
    if (!timeline) return records;
    const auto found = candidates(*timeline, counting);
    if (found.empty()) return records;
    // The dictionary walk names the markers' extra properties, and ends once it has named them all.
    std::vector<std::uint16_t> wanted;
    for (const auto& candidate : found)
        for (const auto id : candidate.component.properties().pids())
            if (isExtraProperty(id)) wanted.push_back(id);
    // walkNames searches this list by bisection and counts it down to stop early, so it has to be
    // both sorted and free of duplicates.
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const auto names = walkNames(aaf, &wanted);
    for (const auto& [component, rate] : found)
        if (auto record = marker(component, rate, tcStartFrames, counting, names))
            records.push_back(std::move(*record));
    return records;
}

// With no wanted list the walk has no early exit and names whatever it reaches within the visit
// limit.
MarkerExtractor::PropertyNames MarkerExtractor::propertyNames(const AAFFile& aaf) {
    return walkNames(aaf, nullptr);
}

} // namespace morvane
