#include "StandIns/ProTools/Session/SessionFile.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include "KadroShared/Core/Utils/AtomicFile.h"

#include <array>
#include <fstream>
#include <sstream>

namespace standin {

namespace {

using nlohmann::json;

constexpr std::array trackKinds{"audio", "aux", "master", "basicFolder", "routingFolder", "midi", "vca"};
constexpr std::array fadeKinds{"in", "out", "cross"};

template <class E, std::size_t N> const char* nameOf(E value, const std::array<const char*, N>& names) {
    return names.at(static_cast<std::size_t>(value));
}

template <class E, std::size_t N> E valueOf(const json& text, const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<E>(i);
    throw std::invalid_argument("unknown value " + text.dump());
}

StandInTrack::Format formatNamed(const json& text) {
    for (const auto& w : StandInTrack::widths())
        if (text == w.name) return w.format;
    throw std::invalid_argument("unknown value " + text.dump());
}

json trackJSON(const StandInTrack& t) {
    return {{"name", t.name},
            {"kind", nameOf(t.kind, trackKinds)},
            {"format", StandInTrack::width(t.format).name},
            {"ticks", t.ticks},
            {"parent", t.parent},
            {"color", t.colorIndex ? json(*t.colorIndex) : json()},
            {"selected", t.selected},
            {"soloed", t.soloed},
            {"muted", t.muted},
            {"soloSafe", t.soloSafe},
            {"open", t.open},
            {"widthUnknown", t.widthUnknown}};
}

StandInTrack trackOf(const json& j) {
    StandInTrack t;
    t.name = j.at("name");
    t.kind = valueOf<StandInTrack::Kind>(j.at("kind"), trackKinds);
    t.format = formatNamed(j.at("format"));
    t.ticks = j.value("ticks", false);
    t.parent = j.value("parent", "");
    if (j.contains("color") && !j["color"].is_null()) t.colorIndex = j["color"].get<std::int64_t>();
    t.selected = j.value("selected", false);
    t.soloed = j.value("soloed", false);
    t.muted = j.value("muted", false);
    t.soloSafe = j.value("soloSafe", false);
    t.open = j.value("open", true);
    t.widthUnknown = j.value("widthUnknown", false);
    return t;
}

json clipJSON(const StandInClip& c) {
    return {{"name", c.name},
            {"file", c.fileId},
            {"track", c.track},
            {"start", c.start},
            {"sourceStart", c.sourceStart},
            {"sourceEnd", c.sourceEnd},
            {"clipId", c.clipId},
            {"channel", c.channel}};
}

StandInClip clipOf(const json& j) {
    StandInClip c;
    c.name = j.at("name");
    c.fileId = j.at("file");
    c.track = j.at("track");
    c.start = j.at("start");
    c.sourceStart = j.at("sourceStart");
    c.sourceEnd = j.at("sourceEnd");
    c.clipId = j.value("clipId", "");
    c.channel = j.value("channel", 1);
    return c;
}

json fadeJSON(const StandInFade& f) {
    return {{"kind", nameOf(f.kind, fadeKinds)},
            {"track", f.track},
            {"start", f.start},
            {"end", f.end},
            {"channel", f.channel}};
}

StandInFade fadeOf(const json& j) {
    StandInFade f;
    f.kind = valueOf<StandInFade::Kind>(j.at("kind"), fadeKinds);
    f.track = j.at("track");
    f.start = j.at("start");
    f.end = j.at("end");
    f.channel = j.value("channel", 1);
    return f;
}

json locationJSON(const StandInMemoryLocation& m) {
    return {{"number", m.number},   {"name", m.name},       {"start", m.start},      {"end", m.end},
            {"marker", m.isMarker}, {"track", m.trackName}, {"color", m.colorIndex}, {"comment", m.comment}};
}

StandInMemoryLocation locationOf(const json& j) {
    StandInMemoryLocation m;
    m.number = j.at("number");
    m.name = j.at("name");
    m.start = j.at("start");
    m.end = j.value("end", m.start);
    m.isMarker = j.value("marker", true);
    m.trackName = j.value("track", "");
    m.colorIndex = j.value("color", 0);
    m.comment = j.value("comment", "");
    return m;
}

template <class T, class F> json listJSON(const std::vector<T>& items, F encode) {
    json out = json::array();
    for (const auto& item : items)
        out.push_back(encode(item));
    return out;
}

template <class F> auto listOf(const json& j, const char* key, F decode) {
    std::vector<decltype(decode(json()))> out;
    for (const auto& item : j.value(key, json::array()))
        out.push_back(decode(item));
    return out;
}

StandInRefusal cannotRead(const std::string& path, const std::string& why) {
    return {"OS_ReadError", "The host cannot read " + path + ": " + why};
}

} // namespace

json SessionFile::encode(const StandInSession& s) {
    return {{"format", formatMark},
            {"version", formatVersion},
            {"name", s.name},
            {"sampleRate", s.sampleRate},
            {"sampleRateToken", s.sampleRateToken},
            {"bitDepth", s.bitDepthToken},
            {"timecodeRate",
             {{"fps", s.timecodeRate.fps},
              {"pulledDown", s.timecodeRate.pulledDown},
              {"dropFrame", s.timecodeRate.dropFrame}}},
            {"start", s.start},
            {"positionsFromTimecodeZero", s.positionsFromTimecodeZero},
            {"fileLocations", s.fileLocations},
            {"tracks", listJSON(s.tracks, trackJSON)},
            {"clips", listJSON(s.clips, clipJSON)},
            {"fades", listJSON(s.fades, fadeJSON)},
            {"memoryLocations", listJSON(s.memoryLocations, locationJSON)}};
}

StandInSession SessionFile::decode(const json& j, const std::string& path) {
    if (!j.is_object() || j.value("format", "") != formatMark)
        throw cannotRead(path, "it is not a session file of this host");
    if (j.value("version", 0) > formatVersion) throw cannotRead(path, "it was written by a newer version");
    try {
        StandInSession s;
        s.name = j.at("name");
        s.sampleRate = j.at("sampleRate");
        s.sampleRateToken = j.value("sampleRateToken", "SR_" + std::to_string(s.sampleRate));
        s.bitDepthToken = j.value("bitDepth", "Bit24");
        const auto& rate = j.at("timecodeRate");
        s.timecodeRate = {rate.at("fps").get<std::int64_t>(), rate.value("pulledDown", false),
                          rate.value("dropFrame", false)};
        s.start = j.value("start", 0);
        s.positionsFromTimecodeZero = j.value("positionsFromTimecodeZero", false);
        s.fileLocations = j.value("fileLocations", std::vector<std::string>{});
        // Tracks get this session's own ids; members follow their folder as they were written.
        for (auto track : listOf(j, "tracks", trackOf))
            s.addTrack(std::move(track));
        s.clips = listOf(j, "clips", clipOf);
        s.fades = listOf(j, "fades", fadeOf);
        s.memoryLocations = listOf(j, "memoryLocations", locationOf);
        s.path = path;
        return s;
    } catch (const StandInRefusal& refused) {
        throw cannotRead(path, refused.what());
    } catch (const std::exception& error) {
        throw cannotRead(path, std::string("damaged session file (") + error.what() + ")");
    }
}

std::optional<StandInSession> SessionFile::read(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    if (!std::filesystem::is_regular_file(path, error)) throw cannotRead(path.string(), "it is not a file");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) throw cannotRead(path.string(), "it could not be opened");
    return decode(json::parse(text.str(), nullptr, false), path.string());
}

std::string SessionFile::createdPath(std::string location, const std::string& name) {
    while (location.size() > 1 && location.back() == '/')
        location.pop_back();
    return location + "/" + name + "/" + name + ".ptx";
}

void SessionFile::write(const std::filesystem::path& path, const StandInSession& session) {
    try {
        std::filesystem::create_directories(path.parent_path());
        kadro::AtomicFile::write(path, encode(session).dump(2));
    } catch (const std::exception& error) {
        throw StandInRefusal("OS_WritePermissions",
                             "Could not write the session file " + path.string() + ": " + error.what());
    }
}

} // namespace standin
