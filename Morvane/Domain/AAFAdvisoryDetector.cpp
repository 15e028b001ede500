/*
 * Finds advisory facts by matching storage names in the compound file's directory, without
 * building the object model. The constructor makes a first pass that collects the composition mobs
 * and the names of the file's own operation definitions. detect then walks down from each
 * composition, carrying flags about the storages above, and adds what it finds to an Accumulator
 * that finally formats the four texts. Property tables are parsed on first use and cached by
 * directory index, which both passes share.
 */
#include "Morvane/Domain/AAFAdvisoryDetector.h"

#include "Morvane/CFB/ByteReader.h"
#include "Morvane/CFB/UTF16Text.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace morvane {

namespace {

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes of
// non-ASCII text can be.
std::string lowered(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

// Operations that never count as rendered effects, by normalised name.
const std::set<std::string>& opAllowlist() {
    // Entries must be written the way normalised leaves a name, in lower case without spaces or
    // punctuation, or the lookup misses them.
    static const std::set<std::string> names{"audiogain",           "monoaudiogain",
                                             "stereoaudiogain",     "audiopan",
                                             "monoaudiopan",        "stereoaudiopan",
                                             "stereopan",           "audiodissolve",
                                             "monoaudiodissolve",   "stereoaudiodissolve",
                                             "videodissolve",       "videofadetoblack",
                                             "smptevideowipe",      "twoparametermonoaudiodissolve",
                                             "audiochannelcombiner"};
    return names;
}

// Drops case, spaces and punctuation so that spellings compare equal: "Mono Audio-Gain" becomes
// "monoaudiogain".
std::string normalised(const std::string& name) {
    std::string out;
    for (char c : lowered(name))
        if (std::isalnum(static_cast<unsigned char>(c))) out += c;
    return out;
}

// Operations that play a clip at another speed or on a time map, by normalised name ("Audio Warp",
// "Motion Control", "Time Warp", "Speed", "Varispeed").
bool isTimeWarp(const std::string& name) {
    const auto n = normalised(name);
    return contains(n, "warp") || contains(n, "motioncontrol") || contains(n, "speed");
}

// "<count> effect(s): <first three names>"; "Not detected" without any.
std::string namedCount(int count, const std::vector<std::string>& names, const char* none) {
    if (count < 1) return none;
    std::string listed;
    for (std::size_t k = 0; k < names.size() && k < 3; ++k)
        listed += (k ? ", " : "") + names[k];
    return std::to_string(count) + " effect(s): " + listed;
}

// The count rises with each use while a name is stored once, up to five names: three uses of
// "Reverb" end up as "3 effect(s): Reverb".
void note(int& count, std::vector<std::string>& names, const std::string& name) {
    count += 1;
    if (std::find(names.begin(), names.end(), name) == names.end() && names.size() <= 4) names.push_back(name);
}


} // namespace

// The running totals of one detect call. The gain limits start inverted so that the first gain
// sets both; they mean nothing while gainCount is 0, which clipGainString tests first.
struct AAFAdvisoryDetector::Accumulator {
    int gainCount = 0;
    double gainMin = DBL_MAX;
    double gainMax = -DBL_MAX;
    int autoClips = 0;
    int autoKeys = 0;
    int fxCount = 0;
    std::vector<std::string> fxNames;
    int warpCount = 0;
    std::vector<std::string> warpNames;

    std::string levelAutomationString() const {
        if (autoClips < 1) return "Not detected";
        return "Detected on " + std::to_string(autoClips) + " clip(s) \u2014 " + std::to_string(autoKeys) +
               " keyframes";
    }
    std::string renderedEffectsString() const { return namedCount(fxCount, fxNames, "Not detected"); }
    std::string timeWarpsString() const { return namedCount(warpCount, warpNames, ""); }
    std::string clipGainString() const {
        if (gainCount <= 0) return "Not detected";
        char text[160];
        std::snprintf(text, sizeof text, "Applied on %d clip(s) \u2014 range %.1f to %.1f dB", gainCount,
                      gainMin, gainMax);
        return text;
    }
};

AAFAdvisoryDetector::AAFAdvisoryDetector(std::shared_ptr<const CFBFile> cfb) : cfb_(std::move(cfb)) {
    // Without entries no composition is collected, and detect then reports that nothing was found.
    if (!cfb_ || cfb_->entries().empty()) return;
    // Depth-first from the root entry, index 0, with an explicit stack, so a deep directory does
    // not use up the call stack.
    std::vector<std::int32_t> stack{0};
    std::set<std::int32_t> seen{0};
    while (!stack.empty()) {
        const auto index = stack.back();
        stack.pop_back();
        for (const auto& child : storageChildren(index)) {
            if (!seen.insert(child.index).second) continue; // a damaged tree may loop
            const auto& name = child.entry.name;
            // Mobs are not searched for operation definitions; the compositions among them are
            // kept for detect to walk.
            if (startsWith(name, "Mobs-")) {
                // Byte 7 is the class number within an AAF class id, and 0x35 is the composition
                // mob.
                if (AUID(std::span<const std::uint8_t>(child.entry.classID)).bytesLE()[7] == 0x35)
                    compMobIndices_.push_back(child.index);
                continue;
            }
            // The name makes it a candidate; readOperationDefinition keeps it if its properties
            // hold both an identifier and a name. Its children are searched either way.
            if (contains(name, "-2603")) readOperationDefinition(child.index);
            stack.push_back(child.index);
        }
    }
}

void AAFAdvisoryDetector::readOperationDefinition(std::int32_t index) {
    const auto& table = props(index);
    if (!table) return;
    const auto id = table->bytes(pid::definitionObjectIdentification);
    const auto nameBytes = table->bytes(pid::definitionObjectName);
    if (!id || id->size() < 16 || !nameBytes) return;
    auto name = utf16(*nameBytes);
    if (name.empty()) return;
    // When two definitions share an identifier, the one read last wins.
    opDefMap_[AUID(std::span<const std::uint8_t>(id->data(), 16))] = std::move(name);
}

std::vector<CFBFile::Child> AAFAdvisoryDetector::storageChildren(std::int32_t ofIndex) const {
    std::vector<CFBFile::Child> out;
    for (const auto& child : cfb_->children(ofIndex))
        if (child.entry.type == CFBDirectoryEntry::EntryType::storage) out.push_back(child);
    return out;
}

AAFAdvisoryDetector::Facts AAFAdvisoryDetector::detect() {
    Accumulator acc;
    // Starts with cleared flags, so nothing counts until the walk has passed below a "Slots-"
    // storage.
    for (const auto index : compMobIndices_)
        walk(index, "Mobs-", {}, acc);
    return {acc.clipGainString(), acc.levelAutomationString(), acc.renderedEffectsString(), acc.timeWarpsString()};
}

void AAFAdvisoryDetector::walk(std::int32_t index, const std::string& name, Flags flags, Accumulator& into) {
    // The three flags are inherited: once a storage sets one, it stays set for the whole subtree
    // below.
    const bool s = flags.underSlots || startsWith(name, "Slots-");
    const bool c = flags.underComponents || startsWith(name, "Components-");
    const bool t = flags.underTransition || startsWith(name, "OperationGroup-1801");
    const auto kids = storageChildren(index);
    if (kids.empty()) return;
    auto anyNamed = [&](std::string_view prefix) {
        return std::any_of(kids.begin(), kids.end(),
                           [&](const auto& k) { return startsWith(k.entry.name, prefix); });
    };
    const bool hasInputs = anyNamed("InputSegments-");
    const bool hasParams = anyNamed("Parameters-");
    const bool hasPoints = anyNamed("PointList-");
    bool isPan = false;
    if (hasParams) {
        const auto op = operationName(index);
        // Handed to the direct children alone, so that the automation of a pan is not counted as
        // level automation below.
        isPan = op && contains(lowered(*op), "pan");
        // A candidate is an operation inside a slot's components, outside a transition, that has
        // both parameters and input segments.
        if (s && c && !t && hasInputs) detectClipGainAndEffects(kids, op, into);
    }
    // Here the storage is itself a parameter, and its "PointList-" children are the keyframes: one
    // with 12 of them adds 1 to autoClips and 12 to autoKeys.
    if (s && !t && hasPoints && !flags.parentPan && startsWith(name, "Parameters-")) {
        into.autoClips += 1;
        into.autoKeys += static_cast<int>(std::count_if(
            kids.begin(), kids.end(), [](const auto& k) { return startsWith(k.entry.name, "PointList-"); }));
    }
    // This pass keeps no set of visited entries, so the limit also ends a walk through a tree that
    // loops.
    if (flags.depth >= 64) return; // a damaged directory may be very deep
    for (const auto& kid : kids)
        walk(kid.index, kid.entry.name, {s, c, t, isPan, flags.depth + 1}, into);
}

// Makes two separate judgements: constant parameters are read as clip gains, then the operation's
// name decides whether it counts as a time warp, a rendered effect or neither.
void AAFAdvisoryDetector::detectClipGainAndEffects(const std::vector<CFBFile::Child>& children,
                                                   const std::optional<std::string>& op, Accumulator& into) {
    const auto lower = op ? lowered(*op) : std::string();
    // The constants of pans, dissolves and wipes are not levels. An operation without a known name
    // is still examined for gain.
    if (!op || (!contains(lower, "pan") && !contains(lower, "dissolve") && !contains(lower, "wipe"))) {
        for (const auto& p : children) {
            if (!startsWith(p.entry.name, "Parameters-")) continue;
            const auto grand = storageChildren(p.index);
            // A parameter with a point list varies over time and belongs to the automation counted
            // in walk.
            if (std::any_of(grand.begin(), grand.end(),
                            [](const auto& g) { return startsWith(g.entry.name, "PointList-"); }))
                continue;
            const auto v = constantValue(p.index);
            // A factor within 0.001 of 1 leaves the level unchanged, and zero or less has no
            // logarithm.
            if (!v || std::abs(*v - 1) < 0.001 || *v <= 0) continue;
            // Amplitude factor to decibels: 0.5 gives about -6.0 dB and 2 about +6.0 dB.
            const double g = 20 * std::log10(*v);
            // Constants outside this range are not taken for gains; 48000, for instance, would
            // come out near 93.6 dB.
            if (g < -24 || g > 12) continue;
            into.gainCount += 1;
            into.gainMin = std::min(into.gainMin, g);
            into.gainMax = std::max(into.gainMax, g);
        }
    }
    if (!op || opAllowlist().count(normalised(*op))) return;
    // Time warps are tested first, so an operation lands in one of the two lists, not both.
    if (isTimeWarp(*op)) note(into.warpCount, into.warpNames, *op);
    else note(into.fxCount, into.fxNames, *op);
}

std::optional<std::string> AAFAdvisoryDetector::operationName(std::int32_t ofIndex) {
    const auto& table = props(ofIndex);
    if (!table) return std::nullopt;
    const auto value = table->bytes(pid::operationGroupOperation);
    if (!value || value->size() < 16) return std::nullopt;
    // Skipping 5 bytes needs at least 21 for the 16-byte key to fit; values of 16 to 20 bytes are
    // read from their start.
    const std::size_t from = value->size() > 20 ? 5 : 0; // a stored weak reference: tag, pid, size, key
    const AUID id(std::span<const std::uint8_t>(value->data() + from, 16));
    // The file's own definitions take precedence over the built-in names.
    if (const auto found = opDefMap_.find(id); found != opDefMap_.end()) return found->second;
    return identifyOperation(id);
}

std::optional<double> AAFAdvisoryDetector::constantValue(std::int32_t ofIndex) {
    const auto& table = props(ofIndex);
    if (!table) return std::nullopt;
    const auto value = table->bytes(pid::constantValueValue);
    if (!value || value->size() < 17) return std::nullopt;
    // The value starts with a byte-order mark, where 0x42 ('B') means big-endian, followed by a
    // 16-byte type identifier; the data begins at byte 17.
    const bool big = (*value)[0] == 0x42;
    const std::span<const std::uint8_t> data(value->data() + 17, value->size() - 17);
    // Eight bytes or more are read as a fraction, so 1 and 2 give 0.5. A zero denominator is taken
    // as 1 to avoid dividing by it.
    if (data.size() >= 8) {
        const auto num = loadU32(data.data(), big);
        const auto den = loadU32(data.data() + 4, big);
        return static_cast<double>(num) / static_cast<double>(den == 0 ? 1 : den);
    }
    if (data.size() == 4) {
        const auto bits = loadU32(data.data(), big);
        float f;
        static_assert(sizeof f == sizeof bits);
        // Copies the bits, since reading the integer through a float pointer would be undefined.
        std::memcpy(&f, &bits, sizeof f);
        return static_cast<double>(f);
    }
    return std::nullopt;
}

// Failures are cached as empty tables, so an unreadable storage is not parsed again. The returned
// reference stays valid while more tables are added, because an unordered_map does not move its
// elements.
const std::optional<PropertyTable>& AAFAdvisoryDetector::props(std::int32_t ofIndex) {
    if (const auto cached = propsCache_.find(ofIndex); cached != propsCache_.end()) return cached->second;
    std::optional<PropertyTable> table;
    if (const auto child = cfb_->child(ofIndex, "properties"); child) {
        try {
            table = PropertyTable::parse(cfb_->streamBytes(child->entry), propsMemory_);
        } catch (const std::exception&) {
            // A damaged stream counts as a missing table, which lets the rest of the directory
            // still be examined.
            table.reset();
        }
    }
    return propsCache_[ofIndex] = std::move(table);
}

std::optional<std::string> AAFAdvisoryDetector::identifyOperation(const AUID& id) {
    const auto b = id.bytesLE();
    // Compares the leading bytes and then bytes 5 and 7; 1 and 3 there give "MonoAudioGain". These
    // names all normalise to entries of the allowlist, so an operation named here does not count
    // as an effect.
    if (b[0] != 0x01 || b[1] != 0x01 || b[2] != 0x01 || b[3] != 0x0D) return std::nullopt;
    if (b[5] == 1) {
        switch (b[7]) {
        case 1:
            return "MonoAudioDissolve";
        case 2:
            return "StereoAudioGain";
        case 3:
            return "MonoAudioGain";
        case 7:
            return "AudioPan";
        default:
            return std::nullopt;
        }
    }
    if (b[5] == 2) {
        switch (b[7]) {
        case 1:
            return "VideoDissolve";
        case 2:
            return "SMPTEVideoWipe";
        case 3:
            return "VideoFadeToBlack";
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string AAFAdvisoryDetector::utf16(std::span<const std::uint8_t> bytes) {
    return decodeUTF16LEReplacing(bytes);
}

} // namespace morvane
