// Session, track, clip, memory-location, transport and template records read from reply bodies.
#include "NorviProToolsKit/Envelope/PTSLResponse.h"
#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Messaging/Color/ColorPaletteReply.h"
#include "NorviProToolsKit/Messaging/Track/CreateNewTracksReply.h"
#include "NorviProToolsKit/Models/PTSLClip.h"
#include "NorviProToolsKit/Models/PTSLMemoryLocation.h"
#include "NorviProToolsKit/Models/PTSLSessionTemplate.h"
#include "NorviProToolsKit/Models/PTSLTransportState.h"
#include "NorviProToolsKit/Models/SessionInfo.h"
#include "NorviProToolsKit/Models/Track.h"
#include "NorviProToolsKit/Models/TrackIsolationState.h"

#include "KadroShared/Core/Utils/LogChannel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace norvi::protools;
using kadro::Json;

namespace {

// Entries as the host writes them in a GetTrackList reply.
Json trackEntry(const char* json) {
    return Json::parse(json);
}

// The key path a decoding failure names.
template <class T> std::string failingKey(const char* json) {
    // Only decoding errors are turned into a key path; another exception escapes and fails the
    // test. The fixed text at the end makes an unexpected success show up as a mismatch.
    try {
        kadro::decode<T>(Json::parse(json));
    } catch (const kadro::DecodingError& e) {
        return e.keyPath();
    }
    return "(decoded)";
}

// Lines the library logs while `work` runs.
template <class F> std::string loggedDuring(F work) {
    ::testing::internal::CaptureStderr();
    // The work must run between starting and collecting the capture. GoogleTest allows one stderr
    // capture at a time, so calls to this helper cannot be nested.
    work();
    return ::testing::internal::GetCapturedStderr();
}

} // namespace

TEST(SessionRecords, TrackFromTrackListEntry) {
    const auto t = Track::fromEntry(trackEntry(R"({
        "name": "Dia 1", "id": "1001", "type": "TType_Audio", "format": "TFormat_Stereo",
        "parent_folder_name": "DIALOG", "color": "#FF0000", "is_online": false,
        "track_attributes": {"is_online": true, "is_soloed": false}})"));
    EXPECT_EQ(t.name, "Dia 1");
    EXPECT_EQ(t.type, TrackType::audio);
    EXPECT_EQ(t.format, TrackFormat::stereo);
    EXPECT_EQ(t.parent, "DIALOG");
    // Six digits carry no alpha, so the colour is read as opaque and FF is put in front.
    EXPECT_EQ(t.color, 0xFFFF0000u);
    EXPECT_TRUE(t.isOnline); // from the attributes, not the top level
    EXPECT_TRUE(t.isExportable);
    // Joining the three texts checks at once that all of them are empty, as the entry supplies
    // none.
    EXPECT_EQ(t.category + t.input + t.output, "");

    // Two reads of one entry are different values.
    const auto again = Track::fromEntry(trackEntry(R"({"name": "Dia 1"})"));
    // Because of this, tracks read from entries are checked field by field here and not against a
    // whole expected Track.
    EXPECT_NE(again, Track::fromEntry(trackEntry(R"({"name": "Dia 1"})")));

    // Values of the wrong type read as if absent and do not throw: a numeric name, attributes
    // given as text and a numeric colour all fall back. Decoding a stored Track is stricter, as
    // the stored-form test shows.
    const auto bare =
        Track::fromEntry(trackEntry(R"({"name": 5, "track_attributes": "online", "color": 255})"));
    EXPECT_EQ(bare.name, "");
    EXPECT_FALSE(bare.isOnline);
    EXPECT_EQ(bare.color, std::nullopt);
    EXPECT_EQ(bare.format, TrackFormat::unknown);
}

TEST(SessionRecords, TrackKindsAndFormats) {
    // A kind may come with either prefix or with none, but the match is on exact text: AudioTrack
    // is accepted while Audio is not.
    const std::pair<const char*, TrackType> kinds[] = {
        {"TT_Aux", TrackType::aux},
        {"TType_Aux", TrackType::aux},
        {"Aux", TrackType::aux},
        {"AudioTrack", TrackType::audio},
        {"TT_Midi", TrackType::midi},
        {"TType_BasicFolder", TrackType::basicFolder},
        {"RoutingFolder", TrackType::routingFolder},
        {"TT_CompLane", TrackType::compLane},
        {"TType_Unknown", TrackType::unknown},
    };
    for (const auto& [text, kind] : kinds) {
        // TType_Unknown is a recognized spelling, so it gives the unknown kind without the log
        // line that unlisted texts cause.
        const auto log = loggedDuring([&] { EXPECT_EQ(trackTypeFromString(text), kind) << text; });
        EXPECT_EQ(log.find("unrecognized"), std::string::npos) << text;
    }
    // Texts no kind accepts read as unknown (never as audio) and are logged as received.
    for (const char* text : {"aux", "Audio", "TT_Surround", ""}) {
        const auto log =
            loggedDuring([&] { EXPECT_EQ(trackTypeFromString(text), TrackType::unknown) << text; });
        EXPECT_NE(log.find("TrackType: unrecognized PTSL track type '" + std::string(text) + "'"),
                  std::string::npos)
            << log;
    }
    // An entry with no type behaves like one with empty text, which is logged as a pair of empty
    // quotes.
    const auto log =
        loggedDuring([] { EXPECT_EQ(Track::fromEntry(Json::object()).type, TrackType::unknown); });
    EXPECT_NE(log.find("track type ''"), std::string::npos) << log;

    EXPECT_EQ(label(TrackType::basicFolder), "Folder");
    EXPECT_EQ(label(TrackType::vca), "VCA");
    EXPECT_EQ(label(TrackFormat::other), "Surround");

    // A prefixed format that is neither mono nor stereo counts as other, for instance TF_5_1. The
    // bare word Surround is unknown, even though it is the label shown for other, so labels cannot
    // be read back as formats.
    const std::pair<const char*, TrackFormat> formats[] = {
        {"TF_Mono", TrackFormat::mono},        {"TFormat_Stereo", TrackFormat::stereo},
        {"Stereo", TrackFormat::stereo},       {"TF_5_1", TrackFormat::other},
        {"TFormat_7_1_4", TrackFormat::other}, {"Surround", TrackFormat::unknown},
        {"TF_Unknown", TrackFormat::unknown},  {"", TrackFormat::unknown},
        {"mono", TrackFormat::unknown},
    };
    for (const auto& [text, format] : formats)
        EXPECT_EQ(trackFormatFromString(text), format) << text;
}

TEST(SessionRecords, TrackColours) {
    // Eight digits are read alpha first, so 80FF0000 is half-transparent red. The hash sign is
    // optional and letters may be in either case. Eight zeros give a real, fully transparent
    // colour, which differs from both opaque black and no colour. Nine digits such as 1FFFFFFFF
    // exceed 32 bits and are rejected rather than cut.
    const std::pair<std::optional<std::string>, std::optional<std::uint32_t>> cases[] = {
        {"#FF0000", 0xFFFF0000u},
        {"80FF0000", 0x80FF0000u},
        {"#00FF00", 0xFF00FF00u},
        {"00ff00", 0xFF00FF00u},
        {"#00000000", 0x00000000u},
        {"#000000", 0xFF000000u},
        // Missing or unreadable colours are no colour, not opaque black.
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#GG0000", std::nullopt},
        {"1FFFFFFFF", std::nullopt},
        {"#FF 000", std::nullopt},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(Track::parseHexColor(text), colour) << text.value_or("(none)");
}

TEST(SessionRecords, IsolationStateFromTrackListEntry) {
    // The flags stand in the order soloed, muted, solo safe. The mixed values true, false, true
    // would expose a swap of muted with either neighbour.
    EXPECT_EQ(TrackIsolationState::fromEntry(trackEntry(R"({"name": "FX", "track_attributes":
                  {"is_soloed": true, "is_muted": false, "is_soloed_safe": true}})")),
              (TrackIsolationState{"FX", true, false, true}));
    // The text "true" is not a boolean, so the flag stays false.
    EXPECT_EQ(TrackIsolationState::fromEntry(
                  trackEntry(R"({"name": "FX", "track_attributes": {"is_muted": "true"}})")),
              (TrackIsolationState{"FX", false, false, false}));
    EXPECT_EQ(TrackIsolationState::fromEntry(trackEntry(R"({"name": "FX"})")), (TrackIsolationState{"FX"}));
    // The name is the one required value. Without it, or with an empty one, there is no state at
    // all, even if the attributes hold valid flags.
    EXPECT_EQ(TrackIsolationState::fromEntry(trackEntry(R"({"name": ""})")), std::nullopt);
    EXPECT_EQ(TrackIsolationState::fromEntry(trackEntry(R"({"track_attributes": {"is_muted": true}})")),
              std::nullopt);
}

TEST(SessionRecords, StoredTrackAndSessionForms) {
    Track t;
    t.name = "Dia";
    t.type = TrackType::basicFolder;
    t.format = TrackFormat::mono;
    t.color = 0x80112233u;
    // Every field that equality compares must survive the round trip. The colour with alpha 80
    // shows that alpha is stored too.
    EXPECT_EQ(kadro::decode<Track>(kadro::encode(t)), t);

    // Missing keys take defaults: a track is exportable and offline unless the stored form says
    // otherwise.
    const auto sparse = kadro::decode<Track>(Json::parse(R"({"name": "Only"})"));
    EXPECT_EQ(sparse.type, TrackType::unknown);
    EXPECT_EQ(sparse.format, TrackFormat::unknown);
    EXPECT_EQ(sparse.color, std::nullopt);
    EXPECT_TRUE(sparse.isExportable);
    EXPECT_FALSE(sparse.isOnline);
    // An unknown type number is tolerated and becomes unknown, while the unknown format number
    // below is an error. An unreadable id does not stop the decoding either.
    EXPECT_EQ(kadro::decode<Track>(Json::parse(R"({"type": 200})")).type, TrackType::unknown);
    EXPECT_EQ(kadro::decode<Track>(Json::parse(R"({"id": "not an id"})")).name, "");

    EXPECT_EQ(failingKey<Track>(R"({"format": 9})"), "format");
    EXPECT_EQ(failingKey<Track>(R"({"name": 5})"), "name");
    // 4294967296 is 2 to the 32nd, one more than a 32-bit colour can hold. It must fail and not
    // wrap to 0.
    EXPECT_EQ(failingKey<Track>(R"({"color": 4294967296})"), "color");
    EXPECT_EQ(failingKey<Track>(R"({"isOnline": "yes"})"), "isOnline");

    const SessionInfo withPath{"Reel 1", "/Sessions/Reel 1.ptx", 48000, 24};
    EXPECT_EQ(kadro::decode<SessionInfo>(kadro::encode(withPath)), withPath);
    EXPECT_NE((SessionInfo{"Reel 1", std::nullopt, 48000, 24}), withPath);
    // The rate exceeds 32 bits and must come back whole. The path is left out here, which shows
    // that it is optional.
    EXPECT_EQ(
        kadro::decode<SessionInfo>(Json::parse(R"({"name": "R", "sampleRate": 5000000000, "bitDepth": 32})"))
            .sampleRate,
        5000000000);
    // Name, sample rate and bit depth are all required, and a number written as text is not
    // converted.
    EXPECT_EQ(failingKey<SessionInfo>(R"({"name": "R", "bitDepth": 24})"), "sampleRate");
    EXPECT_EQ(failingKey<SessionInfo>(R"({"name": "R", "sampleRate": 48000, "bitDepth": "24"})"), "bitDepth");
    EXPECT_EQ(failingKey<SessionInfo>(R"({"sampleRate": 48000, "bitDepth": 24})"), "name");

    const PTSLSessionTemplate tpl{"Post", "Dialog Edit"};
    // Comparing with literal JSON fixes the stored key names. A round trip alone would still pass
    // if both directions changed together.
    EXPECT_EQ(kadro::encode(tpl), Json::parse(R"({"group": "Post", "name": "Dialog Edit"})"));
    EXPECT_EQ(kadro::decode<PTSLSessionTemplate>(kadro::encode(tpl)), tpl);
    EXPECT_EQ(failingKey<PTSLSessionTemplate>(R"({"group": "Post"})"), "name");
    EXPECT_EQ(failingKey<PTSLSessionTemplate>(R"({"group": 1, "name": "x"})"), "group");
}

TEST(SessionRecords, ReplyListsDecodeOrNameTheirKey) {
    auto reply = [](std::string body) {
        PTSLResponse r;
        r.bodyJSON = std::move(body);
        return r;
    };
    using Names = std::optional<std::vector<std::string>>;
    // A missing list and a null list both read as no value, whereas an empty array is a present
    // list with nothing in it. Callers can therefore tell an absent answer from an empty one.
    // Unknown keys are ignored.
    EXPECT_EQ(reply("{}").decodeBody<CreateNewTracksReply>(PTSLCommand::createNewTracks).created_track_names,
              std::nullopt);
    EXPECT_EQ(reply(R"({"created_track_names": null})")
                  .decodeBody<CreateNewTracksReply>(PTSLCommand::createNewTracks)
                  .created_track_names,
              std::nullopt);
    EXPECT_EQ(reply(R"({"created_track_names": [], "extra": 1})")
                  .decodeBody<CreateNewTracksReply>(PTSLCommand::createNewTracks)
                  .created_track_names,
              Names(std::vector<std::string>{}));
    EXPECT_EQ(reply(R"({"color_list": ["#ff0000", "#00ff00"]})")
                  .decodeBody<ColorPaletteReply>(PTSLCommand::getColorPalette)
                  .color_list,
              Names({"#ff0000", "#00ff00"}));

    // The second text is what the error must mention. List positions count from zero, so the
    // number 7 after one valid colour is reported as color_list[1].
    const std::pair<const char*, const char*> malformed[] = {
        {R"({"created_track_names": "Dia 1"})", "created_track_names"},
        {R"({"color_list": ["#ff0000", 7]})", "color_list[1]"},
        {R"(["color_list"])", "keyed container"},
    };
    for (const auto& [body, named] : malformed) {
        try {
            // Both reply types are tried because each ignores the other's key. The bad color_list
            // passes the first call, where the track names are merely absent, and fails in the
            // second. Only a body that passes both reaches the failure line.
            reply(body).decodeBody<CreateNewTracksReply>(PTSLCommand::createNewTracks);
            reply(body).decodeBody<ColorPaletteReply>(PTSLCommand::getColorPalette);
            ADD_FAILURE() << body << " decoded";
        } catch (const PTSLError& e) {
            EXPECT_EQ(e.kind(), PTSLError::Kind::commandFailed);
            EXPECT_NE(e.message().find("Malformed PTSL response body"), std::string::npos) << e.message();
            EXPECT_NE(e.message().find(named), std::string::npos) << e.message();
        }
    }
}

TEST(SessionRecords, ClipPositionsInSeconds) {
    // The position is pasted in as raw JSON, so a case can pass a number, a quoted text or null.
    auto point = [](const char* position, const char* type = "TLType_Samples") {
        return Json::parse(std::string(R"({"position": )") + position + R"(, "time_type": ")" + type + "\"}");
    };
    struct Case {
        Json point;
        double rate;
        std::optional<double> seconds;
    };
    // Seconds are position divided by rate: 96000 / 48000 = 2. The rate must be a positive number
    // and the time type exactly TLType_Samples. Text must be a whole number with at most one sign
    // and no blanks, while a JSON number such as 96000.0 passes because its value is whole. A rate
    // of 1 lets the large positions show directly that no digit is lost. The quoted
    // 9223372036854775808 is one past the largest signed 64-bit value. The last case is a bare
    // text, not an object with a position.
    const Case cases[] = {
        {point("96000"), 48000, 2.0},
        {point("\"96000\""), 48000, 2.0},
        {point("\"+96000\""), 48000, 2.0},
        {point("96000.0"), 48000, 2.0},
        {point("96000"), 0, std::nullopt},
        {point("96000"), -48000, std::nullopt},
        {point("96000"), std::nan(""), std::nullopt},
        {point("\"96000.5\""), 48000, std::nullopt},
        {point("\" 96000\""), 48000, std::nullopt},
        {point("\"+-96000\""), 48000, std::nullopt},
        {point("96000", "TLType_TimeCode"), 48000, std::nullopt},
        {point("96000", "samples"), 48000, std::nullopt},
        {point("null"), 48000, std::nullopt},
        // Past 32 bits positions stay exact; past 64 bits they do not read.
        {point("8589934593"), 1, 8589934593.0},
        {point("\"-8589934593\""), 1, -8589934593.0},
        {point("1e30"), 48000, std::nullopt},
        {point("18446744073709551615"), 48000, std::nullopt},
        {point("\"9223372036854775808\""), 48000, std::nullopt},
        {Json("96000"), 48000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PTSLClip::seconds(&c.point, c.rate), c.seconds) << c.point.dump();

    const auto clip = PTSLClip::fromEntry(Json::parse(R"({"file_id": "F1", "clip_full_name": "A01-01",
        "start_point": {"position": 480000, "time_type": "TLType_Samples"},
        "src_start_point": {"position": "48000", "time_type": "TLType_Samples"},
        "src_end_point": {"position": 144000, "time_type": "TLType_Samples"}})"),
                                          48000);
    // The positions 480000, 48000 and 144000 at 48000 give 10, 1 and 3 seconds: the place on the
    // timeline, then the start and end within the source.
    EXPECT_EQ(clip, (PTSLClip{"F1", "A01-01", 10.0, 1.0, 3.0}));
    // The duration comes from the source range, 3 - 1 = 2, and does not involve the timeline
    // start.
    EXPECT_EQ(clip.duration(), 2.0);
    // An empty range, a reversed one and one without an end all give no duration, so callers never
    // get zero or a negative length from these.
    EXPECT_EQ((PTSLClip{"", "", std::nullopt, 3.0, 3.0}).duration(), std::nullopt);
    EXPECT_EQ((PTSLClip{"", "", std::nullopt, 3.0, 1.0}).duration(), std::nullopt);
    EXPECT_EQ((PTSLClip{"", "", std::nullopt, 3.0, std::nullopt}).duration(), std::nullopt);
    // A file id of the wrong type reads as empty, and missing points leave their times unset,
    // which equals a default clip.
    EXPECT_EQ(PTSLClip::fromEntry(Json::parse(R"({"file_id": 3})"), 48000), (PTSLClip{}));
}

TEST(SessionRecords, MemoryLocationFromEntry) {
    constexpr auto modern = norvi::protools::PTSLEnumSpellings::Numbering::since2025_6;
    // The number is accepted as text, and the times are kept as text even when the host sends
    // numbers: 96000 becomes "96000" and 1.5 becomes "1.5".
    const auto marker = PTSLMemoryLocation::fromEntry(Json::parse(R"({"number": "7", "name": "Scene 2",
        "start_time": 96000, "end_time": 1.5, "time_properties": "TProperties_Marker", "track_name": "Dia",
        "color_index": 12})"),
                                                      modern);
    EXPECT_EQ(marker, (PTSLMemoryLocation{7, "Scene 2", "96000", "1.5", true, "Dia", 12}));

    const auto selection = PTSLMemoryLocation::fromEntry(
        Json::parse(R"({"number": 3.9, "time_properties": "TProperties_Selection", "start_time": true})"),
        modern);
    // The fraction of 3.9 is dropped, giving 3. A boolean is neither text nor number, so the start
    // time is empty, and the missing color index reads as 0.
    EXPECT_EQ(selection, (PTSLMemoryLocation{3, "", "", "", false, "", 0}));

    // Numbers that do not fit read as 0 rather than wrapping.
    for (const char* number : {"1e300", "18446744073709551615", "\"99999999999999999999\"", "\"7 \"", "null"})
        EXPECT_EQ(
            PTSLMemoryLocation::fromEntry(Json::parse(std::string(R"({"number": )") + number + "}"), modern)
                .number,
            0)
            << number;
    // Five billion does not fit in 32 bits but must be kept whole, so the fallback to 0 applies
    // only to values beyond the 64-bit range or not readable as a number.
    EXPECT_EQ(PTSLMemoryLocation::fromEntry(Json::parse(R"({"number": 5000000000})"), modern).number,
              5000000000);
}

TEST(SessionRecords, TransportStateTokens) {
    using K = PTSLTransportState::Kind;
    // Blanks and tabs around a token are dropped before it is matched.
    const std::pair<const char*, K> named[] = {
        {"TS_TransportStopped", K::stopped},
        {"  TS_TransportStopped\t", K::stopped},
        {"TS_TransportPlaying", K::playing},
        {"TS_TransportRecording", K::recording},
        {"TS_TransportPlayingHalfSpeed", K::playingHalfSpeed},
    };
    for (const auto& [token, kind] : named)
        EXPECT_EQ(PTSLTransportState(token).kind(), kind) << token;
    EXPECT_TRUE(PTSLTransportState("TS_TransportStopped ").isStopped());
    EXPECT_FALSE(PTSLTransportState("TS_TransportPlaying").isStopped());

    // Other tokens keep their text, trimmed of blanks and tabs only.
    const std::pair<const char*, const char*> others[] = {
        {"TS_TransportStopped\n", "TS_TransportStopped\n"},
        {"ts_transportstopped", "ts_transportstopped"},
        {" TS_TransportFastForward ", "TS_TransportFastForward"},
        {"", ""},
    };
    for (const auto& [token, text] : others) {
        const PTSLTransportState state(token);
        EXPECT_EQ(state.kind(), K::other) << token;
        EXPECT_EQ(state.otherText(), text);
        // Trimming must be stable: building a state from text that is already trimmed changes
        // nothing, so the kept text can be stored and read again.
        EXPECT_EQ(PTSLTransportState(state.otherText()), state)
            << "the kept text reads back to the same state";
    }
    // Two other states are equal only if their texts are, so unfamiliar tokens remain distinct
    // from one another.
    EXPECT_NE(PTSLTransportState("TS_A"), PTSLTransportState("TS_B"));
    EXPECT_NE(PTSLTransportState("TS_TransportStopped\n"), PTSLTransportState("TS_TransportStopped"));
    // Equal states must have equal hashes for unordered containers to find them. The leading blank
    // is trimmed on construction, so it must not affect the hash.
    EXPECT_EQ(std::hash<PTSLTransportState>()(PTSLTransportState("TS_A")),
              std::hash<PTSLTransportState>()(PTSLTransportState(" TS_A")));
}
