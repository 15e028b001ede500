/*
 * Stores a session as JSON and reads it back. Tracks, clips, fades and memory locations each have
 * one keys template that lists their fields; run with KeyWriter it fills an object, run with
 * KeyReader it fills a record, so both directions share the same key names. The session's own
 * fields are spelled out in encode and again in decode, which must agree. read and write add the
 * file access and turn failures into refusals that name the path.
 */
#include "StandIns/ProTools/Session/SessionFile.h"

#include "StandIns/ProTools/Session/StandInRefusal.h"

#include "KadroShared/Core/Utils/AtomicFile.h"

#include <array>
#include <fstream>
#include <sstream>

namespace standin {

namespace {

using nlohmann::json;

// An enum value is the index into its list, so the order here must follow the enum's declaration.
// A reordered list would give files already written another meaning.
constexpr std::array trackKinds{"audio", "aux", "master", "basicFolder", "routingFolder", "midi", "vca"};
constexpr std::array fadeKinds{"in", "out", "cross"};

template <class E, std::size_t N> const char* nameOf(E value, const std::array<const char*, N>& names) {
    // at() throws for an enum value the list has no name for, instead of reading past its end.
    return names.at(static_cast<std::size_t>(value));
}

template <class E, std::size_t N> E valueOf(const json& text, const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) return static_cast<E>(i);
    // decode catches this and reports the file as damaged, quoting the unknown value.
    throw std::invalid_argument("unknown value " + text.dump());
}

StandInTrack::Format formatNamed(const json& text) {
    for (const auto& w : StandInTrack::widths())
        if (text == w.name) return w.format;
    throw std::invalid_argument("unknown value " + text.dump());
}

// Writes a record's keys into one object of the file.
struct KeyWriter {
    // Selects through KeysOf whether a record is const, and lets a keys template add steps for
    // reading only.
    static constexpr bool reading = false;
    json out = json::object();

    template <class T> void required(const char* key, const T& value) { out[key] = value; }
    // Writing makes no difference between required and optional: the key goes into the file even
    // when the value equals the default.
    template <class T> void optional(const char* key, const T& value) { out[key] = value; }
    // None is written as null.
    void nullable(const char* key, const std::optional<std::int64_t>& value) {
        out[key] = value ? json(*value) : json();
    }
    template <class E, std::size_t N>
    void named(const char* key, E value, const std::array<const char*, N>& names) {
        out[key] = nameOf(value, names);
    }
    void width(const char* key, StandInTrack::Format format) { out[key] = StandInTrack::width(format).name; }
};

// Reads them back: a required key must be there; another the file leaves out keeps the record's default.
struct KeyReader {
    static constexpr bool reading = true;
    const json& in;

    template <class T> void required(const char* key, T& value) { value = in.at(key).get<T>(); }
    template <class T> void optional(const char* key, T& value) {
        // The check has to come first, because operator[] on a const json object requires the key
        // to exist.
        if (in.contains(key)) value = in[key].get<T>();
    }
    void nullable(const char* key, std::optional<std::int64_t>& value) {
        // Null and a key left out both keep the record's default, which matches how the writer
        // stores none.
        if (in.contains(key) && !in[key].is_null()) value = in[key].get<std::int64_t>();
    }
    template <class E, std::size_t N>
    void named(const char* key, E& value, const std::array<const char*, N>& names) {
        // Named values have no fallback: a file without the key is refused like one with an
        // unknown name.
        value = valueOf<E>(in.at(key), names);
    }
    void width(const char* key, StandInTrack::Format& format) { format = formatNamed(in.at(key)); }
};

// A record as the writer (const) or the reader sees it.
template <class Keys, class R> using KeysOf = std::conditional_t<Keys::reading, R, const R>;

// Each record's keys, once for both directions.
template <class Keys> void keys(Keys& k, KeysOf<Keys, StandInTrack>& t) {
    // The track's id is not among the keys, so it does not survive a save.
    k.required("name", t.name);
    k.named("kind", t.kind, trackKinds);
    k.width("format", t.format);
    k.optional("ticks", t.ticks);
    k.optional("parent", t.parent);
    k.nullable("color", t.colorIndex);
    k.optional("selected", t.selected);
    k.optional("soloed", t.soloed);
    k.optional("muted", t.muted);
    k.optional("soloSafe", t.soloSafe);
    k.optional("open", t.open);
    k.optional("widthUnknown", t.widthUnknown);
}

template <class Keys> void keys(Keys& k, KeysOf<Keys, StandInClip>& c) {
    k.required("name", c.name);
    k.required("file", c.fileId);
    k.required("track", c.track);
    k.required("start", c.start);
    k.required("sourceStart", c.sourceStart);
    k.required("sourceEnd", c.sourceEnd);
    k.optional("clipId", c.clipId);
    k.optional("channel", c.channel);
}

template <class Keys> void keys(Keys& k, KeysOf<Keys, StandInFade>& f) {
    k.named("kind", f.kind, fadeKinds);
    k.required("track", f.track);
    k.required("start", f.start);
    k.required("end", f.end);
    k.optional("channel", f.channel);
}

template <class Keys> void keys(Keys& k, KeysOf<Keys, StandInMemoryLocation>& m) {
    k.required("number", m.number);
    k.required("name", m.name);
    k.required("start", m.start);
    // Must run before the optional end is read, which then overwrites it if present. A location
    // with start 48000 and no end gets end 48000.
    if constexpr (Keys::reading) m.end = m.start; // a location without an end is a point
    k.optional("end", m.end);
    k.optional("marker", m.isMarker);
    k.optional("track", m.trackName);
    k.optional("color", m.colorIndex);
    k.optional("comment", m.comment);
}

template <class R> json recordJSON(const R& record) {
    KeyWriter writer;
    keys(writer, record);
    return std::move(writer.out);
}

template <class R> R recordOf(const json& j) {
    KeyReader reader{j};
    // Starts from the record's default member values, which is what optional keys fall back to.
    R record;
    keys(reader, record);
    return record;
}

template <class T> json listJSON(const std::vector<T>& items) {
    json out = json::array();
    for (const auto& item : items)
        out.push_back(recordJSON(item));
    return out;
}

template <class T> std::vector<T> listOf(const json& j, const char* key) {
    std::vector<T> out;
    // A missing list reads as an empty one, so a file may leave out its fades, for instance.
    for (const auto& item : j.value(key, json::array()))
        out.push_back(recordOf<T>(item));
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
            {"tracks", listJSON(s.tracks)},
            {"clips", listJSON(s.clips)},
            {"fades", listJSON(s.fades)},
            {"memoryLocations", listJSON(s.memoryLocations)}};
}

StandInSession SessionFile::decode(const json& j, const std::string& path) {
    // Text that did not parse arrives here as a discarded value, which is not an object and so
    // gets this same refusal.
    if (!j.is_object() || j.value("format", "") != formatMark)
        throw cannotRead(path, "it is not a session file of this host");
    // A file without a version counts as 0 and is accepted.
    if (j.value("version", 0) > formatVersion) throw cannotRead(path, "it was written by a newer version");
    try {
        StandInSession s;
        s.name = j.at("name");
        s.sampleRate = j.at("sampleRate");
        // Derived from the rate when left out: 48000 gives "SR_48000".
        s.sampleRateToken = j.value("sampleRateToken", "SR_" + std::to_string(s.sampleRate));
        s.bitDepthToken = j.value("bitDepth", "Bit24");
        const auto& rate = j.at("timecodeRate");
        // Of the time-code rate only fps is required; both flags default to false.
        s.timecodeRate = {rate.at("fps").get<std::int64_t>(), rate.value("pulledDown", false),
                          rate.value("dropFrame", false)};
        s.start = j.value("start", 0);
        s.positionsFromTimecodeZero = j.value("positionsFromTimecodeZero", false);
        s.fileLocations = j.value("fileLocations", std::vector<std::string>{});
        // Tracks get this session's own ids; members follow their folder as they were written.
        for (auto track : listOf<StandInTrack>(j, "tracks"))
            s.addTrack(std::move(track));
        s.clips = listOf<StandInClip>(j, "clips");
        s.fades = listOf<StandInFade>(j, "fades");
        s.memoryLocations = listOf<StandInMemoryLocation>(j, "memoryLocations");
        // The path comes from where the file was read, not from its content, so a moved file opens
        // under its new location.
        s.path = path;
        return s;
    } catch (const StandInRefusal& refused) {
        // Keeps the refusal's own wording, without the remark about a damaged file, under the read
        // error code.
        throw cannotRead(path, refused.what());
    } catch (const std::exception& error) {
        // Missing required keys and values of the wrong type end up here, as the JSON library
        // throws for both.
        throw cannotRead(path, std::string("damaged session file (") + error.what() + ")");
    }
}

std::optional<StandInSession> SessionFile::read(const std::filesystem::path& path) {
    std::error_code error;
    // No file is a normal answer, returned as none; a path that exists but cannot be read as a
    // session is refused instead.
    if (!std::filesystem::exists(path, error)) return std::nullopt;
    if (!std::filesystem::is_regular_file(path, error)) throw cannotRead(path.string(), "it is not a file");
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A failed open has set the stream's fail bit, which is still set here. An empty file passes
    // and is refused by decode.
    if (!in) throw cannotRead(path.string(), "it could not be opened");
    // The false argument turns off parse exceptions, leaving decode to judge the result.
    return decode(json::parse(text.str(), nullptr, false), path.string());
}

std::string SessionFile::createdPath(std::string location, const std::string& name) {
    // Trailing slashes are dropped, except that a lone "/" stays. "/Sessions/" and "Mix" give
    // "/Sessions/Mix/Mix.ptx".
    while (location.size() > 1 && location.back() == '/')
        location.pop_back();
    return location + "/" + name + "/" + name + ".ptx";
}

void SessionFile::write(const std::filesystem::path& path, const StandInSession& session) {
    try {
        // The session's own folder usually does not exist yet for a path made by createdPath, so
        // it is created before the file.
        std::filesystem::create_directories(path.parent_path());
        // The whole text is built before the file write begins, so a failure in encoding, such as
        // a name that is not valid UTF-8, leaves an existing file as it was.
        kadro::AtomicFile::write(path, encode(session).dump(2));
    } catch (const std::exception& error) {
        throw StandInRefusal("OS_WritePermissions",
                             "Could not write the session file " + path.string() + ": " + error.what());
    }
}

} // namespace standin
