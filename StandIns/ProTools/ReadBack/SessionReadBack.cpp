/*
 * Turns a session into one JSON form, compares two such forms, and picks out names that mark
 * unfinished work. canonical() sorts clips, fades and markers, so that the order in which the
 * session stores them mostly does not show; tracks keep theirs, because it is content. diff()
 * walks two forms together and carries the path down, so each line names its place. Nothing here
 * changes the session or keeps state between calls.
 */
#include "StandIns/ProTools/ReadBack/SessionReadBack.h"

#include "StandIns/ProTools/Session/StandInPalette.h"
#include "StandIns/ProTools/Session/TimelinePosition.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace standin {

namespace {

using nlohmann::json;

const char* readBackKind(StandInTrack::Kind kind) {
    // Indexed by the enum's value, 0 giving "audio" and 6 "vca", so the order must match
    // StandInTrack::Kind; a new kind needs its name at the matching place.
    constexpr std::array names{"audio", "aux", "master", "basicFolder", "routingFolder", "midi", "vca"};
    return names[static_cast<std::size_t>(kind)];
}

const char* readBackFormat(const StandInTrack& t) {
    return StandInTrack::width(t.format).name;
}

json readBackTrack(const StandInTrack& t) {
    return {{"name", t.name},
            {"kind", readBackKind(t.kind)},
            {"format", readBackFormat(t)},
            {"parent", t.parent},
            {"color", t.colorIndex ? json(StandInPalette::text(*t.colorIndex)) : json()},
            {"muted", t.muted},
            {"soloed", t.soloed},
            {"widthUnknown", t.widthUnknown}};
}

json readBackClips(const StandInSession& s) {
    // Pointers are sorted to spare copying the clips; they hold because the session is not changed
    // meanwhile.
    std::vector<const StandInClip*> sorted;
    for (const auto& c : s.clips)
        sorted.push_back(&c);
    // Track comes first, then channel, start and name. Clips equal in all four keep the session's
    // order.
    std::stable_sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) {
        return std::tie(a->track, a->channel, a->start, a->name) <
               std::tie(b->track, b->channel, b->start, b->name);
    });
    json out = json::object();
    // Indexing by a new track name creates a null, which the first push_back turns into an array.
    // A track with no clips therefore has no key at all.
    for (const auto* c : sorted)
        out[c->track].push_back({{"channel", c->channel},
                                 {"name", c->name},
                                 {"start", c->start},
                                 {"end", c->end()},
                                 {"file", c->fileId},
                                 {"sourceStart", c->sourceStart},
                                 {"clipId", c->clipId}});
    return out;
}

json readBackFades(const StandInSession& s) {
    // A copy, so that the session's own order stays as it is.
    auto sorted = s.fades;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(a.track, a.channel, a.start, a.end) < std::tie(b.track, b.channel, b.start, b.end);
    });
    json out = json::object();
    for (const auto& f : sorted)
        out[f.track].push_back(
            {{"channel", f.channel}, {"kind", f.rowName()}, {"start", f.start}, {"end", f.end}});
    return out;
}

json readBackMarkers(const StandInSession& s) {
    auto sorted = s.memoryLocations;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    json out = json::array();
    for (const auto& m : sorted)
        out.push_back({{"number", m.number},
                       {"name", m.name},
                       {"start", m.start},
                       {"end", m.end},
                       {"marker", m.isMarker},
                       {"track", m.trackName},
                       {"comment", m.comment}});
    return out;
}

// Each object key is quoted, so a dot in a track name does not read as a step in the path:
// "clips"."Dialog"[0]."start".
std::string readBackKey(const std::string& key) {
    return "\"" + key + "\"";
}

void readBackDiff(const json& expected, const json& actual, const std::string& where,
                  std::vector<std::string>& out) {
    if (expected.is_object() && actual.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            const auto path = where + (where.empty() ? "" : ".") + readBackKey(key);
            if (!actual.contains(key))
                out.push_back(path + ": missing");
            else
                readBackDiff(value, actual[key], path, out);
        }
        // Shared keys were compared in the first pass; this one reports only those that expected
        // lacks.
        for (const auto& [key, value] : actual.items())
            if (!expected.contains(key))
                out.push_back(where + (where.empty() ? "" : ".") + readBackKey(key) + ": unexpected");
        return;
    }
    if (expected.is_array() && actual.is_array()) {
        // Elements are paired by index, not matched by content. With markers 1, 2, 3 expected and
        // 1, 3 found, [1] differs in its fields and [2] is missing, although only marker 2 is
        // gone.
        for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
            const auto path = where + "[" + std::to_string(i) + "]";
            if (i >= actual.size())
                out.push_back(path + ": missing " + expected[i].dump());
            else if (i >= expected.size())
                out.push_back(path + ": unexpected " + actual[i].dump());
            else
                readBackDiff(expected[i], actual[i], path, out);
        }
        return;
    }
    // Values of different kinds end here too, such as a null colour against a text. nlohmann
    // compares numbers by value, so 48000 equals 48000.0.
    if (expected != actual) out.push_back(where + ": " + expected.dump() + " → " + actual.dump());
}

// What a leftover name is, or nothing for a clean one.
const char* readBackLeftover(const std::string& name) {
    const auto endsWith = [&](std::string_view tail) {
        // The size test must come first: the subtraction is unsigned and would wrap for a name
        // shorter than the tail.
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The first match decides, so "NorviMove-zk" is reported as a move folder and not as a
    // temporary rename.
    if (name.find("NorviMove") != std::string::npos) return "a move folder";
    if (name.find("NORVITEMPTRACK") != std::string::npos) return "a temporary track";
    if (endsWith("_stereo_merge")) return "a stereo merge in progress";
    if (endsWith("-zk")) return "a temporary rename";
    if (name.find(".kadro-") != std::string::npos) return "a working copy";
    return nullptr;
}

} // namespace

json SessionReadBack::canonical(const StandInSession& s) {
    json tracks = json::array();
    for (const auto& t : s.tracks)
        tracks.push_back(readBackTrack(t));
    // The session start is written as a time code label, while clip and fade positions stay the
    // stored numbers. nlohmann's default object sorts its keys, so the order written here does not
    // matter.
    return {{"session",
             {{"name", s.name},
              {"sampleRate", s.sampleRate},
              {"bitDepth", s.bitDepthToken},
              {"timecodeRate", s.timecodeRate.text()},
              {"start", TimelinePosition::label(s.start, s.sampleRate, s.timecodeRate)},
              {"positionsFromTimecodeZero", s.positionsFromTimecodeZero},
              {"fileLocations", s.fileLocations}}},
            {"tracks", tracks},
            {"clips", readBackClips(s)},
            {"fades", readBackFades(s)},
            {"markers", readBackMarkers(s)}};
}

std::vector<std::string> SessionReadBack::diff(const json& expected, const json& actual) {
    std::vector<std::string> out;
    readBackDiff(expected, actual, "", out);
    return out;
}

std::vector<std::string> SessionReadBack::leftovers(const StandInSession& s) {
    std::vector<std::string> out;
    const auto check = [&](const char* what, const std::string& name) {
        const auto* kind = readBackLeftover(name);
        if (!kind) return;
        auto line = std::string(what) + " \"" + name + "\": " + kind;
        // Several clips may share a name or a file, and that file may also be among the file
        // locations; the same line is listed once, where it was first met.
        if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(std::move(line));
    };
    for (const auto& t : s.tracks)
        check("track", t.name);
    for (const auto& c : s.clips) {
        check("clip", c.name);
        check("file", c.fileId);
    }
    for (const auto& f : s.fileLocations)
        check("file", f);
    for (const auto& m : s.memoryLocations)
        check("marker", m.name);
    return out;
}

} // namespace standin
