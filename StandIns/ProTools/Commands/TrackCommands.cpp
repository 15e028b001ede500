// The track list and what changes it: creating, deleting, renaming, selecting, colouring, states.
#include "StandIns/ProTools/Commands/HostGeneration.h"
#include "StandIns/ProTools/Commands/ReplyPage.h"
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInPalette.h"

namespace standin {

namespace {

using Kind = StandInTrack::Kind;
using Format = StandInTrack::Format;

const std::array<TokenSpelling<Kind>, 7> kinds{{
    {"TT_Audio", "TType_Audio", Kind::audio},
    {"TT_Aux", "TType_Aux", Kind::aux},
    {"TT_Master", "TType_Master", Kind::master},
    {"TT_BasicFolder", "TType_BasicFolder", Kind::basicFolder},
    {"TT_RoutingFolder", "TType_RoutingFolder", Kind::routingFolder},
    {"TT_Midi", "TType_Midi", Kind::midi},
    {"TT_Vca", "TType_Vca", Kind::vca},
}};

// A width's token in the host's generation: "TF_5_1" or "TFormat_5_1".
std::string formatToken(const HostProfile& profile, Format format) {
    const std::string stem = StandInTrack::width(format).token;
    return tokenFor(profile, ("TF_" + stem).c_str(), ("TFormat_" + stem).c_str());
}

// What CreateNewTracks accepts.
const std::array<TokenSpelling<Kind>, 2> newTrackKinds{{
    {"TT_Audio", "TType_Audio", Kind::audio},
    {"TT_BasicFolder", "TType_BasicFolder", Kind::basicFolder},
}};
// Every width with audio channels, each its count's default layout, spelt alike in both generations.
const std::array<TokenSpelling<Format>, 8> newTrackFormats{{
    {"TF_Mono", "TF_Mono", Format::mono},
    {"TF_Stereo", "TF_Stereo", Format::stereo},
    {"TF_LCR", "TF_LCR", Format::lcr},
    {"TF_Quad", "TF_Quad", Format::quad},
    {"TF_5_0", "TF_5_0", Format::fiveZero},
    {"TF_5_1", "TF_5_1", Format::fiveOne},
    {"TF_6_1", "TF_6_1", Format::sixOne},
    {"TF_7_1", "TF_7_1", Format::sevenOne},
}};
const std::array<TokenSpelling<bool>, 2> timebases{{
    {"TTB_Samples", "TTB_Samples", false},
    {"TTB_Ticks", "TTB_Ticks", true},
}};
using Insertion = StandInSession::Insertion;
const std::array<TokenSpelling<Insertion>, 4> insertions{{
    {"TIPoint_Before", "TIPoint_Before", Insertion::before},
    {"TIPoint_After", "TIPoint_After", Insertion::after},
    {"TIPoint_First", "TIPoint_First", Insertion::first},
    {"TIPoint_Last", "TIPoint_Last", Insertion::last},
}};
using Mode = StandInSession::SelectionMode;
const std::array<TokenSpelling<Mode>, 3> selectionModes{{
    {"SM_Replace", "SM_Replace", Mode::replace},
    {"SM_Add", "SM_Add", Mode::add},
    {"SM_Subtract", "SM_Subtract", Mode::subtract},
}};
// The track-list filters: every track, or the selected ones.
const std::array<TokenSpelling<bool>, 2> filters{{
    {"All", "TLFilter_All", false},
    {"Selected", "TLFilter_Selected", true},
}};

template <class T, std::size_t N>
std::string spelling(const HostProfile& profile, const std::array<TokenSpelling<T>, N>& table, T value) {
    for (const auto& row : table)
        if (row.value == value) return tokenFor(profile, row.older, row.newer);
    return {};
}

nlohmann::json entryOf(const StandInTrack& t, const HostProfile& profile) {
    nlohmann::json entry{
        {"name", t.name},
        {"id", t.id},
        {"type", spelling(profile, kinds, t.kind)},
        {"format", t.widthUnknown ? tokenFor(profile, "TF_Unknown", "TFormat_Unknown")
                                  : formatToken(profile, t.format)},
        {"timebase", t.ticks ? "TTB_Ticks" : "TTB_Samples"},
        {"track_attributes",
         {{"is_selected", t.selected},
          {"is_soloed", t.soloed},
          {"is_muted", t.muted},
          {"is_soloed_safe", t.soloSafe},
          {"is_online", true},
          {"is_open", t.isFolder() && t.open}}},
    };
    if (!t.parent.empty()) entry["parent_folder_name"] = t.parent;
    if (t.colorIndex) entry["color"] = StandInPalette::text(*t.colorIndex);
    return entry;
}

Answer trackList(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(request);
    const auto& profile = host.profileUnderLock();
    const auto& session = host.sessionsUnderLock().require();
    bool selectedOnly = false, inverted = false;
    for (const auto& filter : body.json().value("track_filter_list", nlohmann::json::array())) {
        if (!filter.is_object() || !filter.contains("filter") || !filter["filter"].is_string())
            throw StandInRefusal::invalid("\"track_filter_list\" holds an entry without a filter");
        selectedOnly = readToken(profile, filter["filter"].get<std::string>(), filters, "filter");
        inverted = filter.value("is_inverted", false);
    }
    auto all = nlohmann::json::array();
    for (const auto& t : session.tracks)
        if (!selectedOnly || (t.selected != inverted)) all.push_back(entryOf(t, profile));
    nlohmann::json reply;
    writePage(reply, "track_list", all, body.page(), profile.maxPageSize);
    return host.completed(request, reply);
}

Answer createTracks(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(request);
    const auto& profile = host.profileUnderLock();
    auto& session = host.sessionsUnderLock().require();
    const auto insertion =
        readToken(profile, body.text("insertion_point_position"), insertions, "insertion_point_position");
    const auto reference = body.optionalText("insertion_point_track_name").value_or("");
    const auto names = session.createTracks(
        body.integer("number_of_tracks"), body.text("track_name"),
        readToken(profile, body.text("track_type"), newTrackKinds, "track_type"),
        readToken(profile, body.text("track_format"), newTrackFormats, "track_format"),
        readToken(profile, body.text("track_timebase"), timebases, "track_timebase"), insertion, reference);
    return host.completed(request, {{"created_track_names", names}});
}

// A command that names tracks: the names are checked before anything changes. Only a selection may
// name none (replacing the selection with nothing clears it).
template <class Change> StandInHost::CommandHandler onNamedTracks(Change change, bool mayBeEmpty = false) {
    return [change, mayBeEmpty](StandInHost& host, const ptsl::Request& request) {
        const RequestBody body(request);
        auto& session = host.sessionsUnderLock().require();
        const auto names = body.texts("track_names");
        if (names.empty() && !mayBeEmpty) throw StandInRefusal::invalid("\"track_names\" is empty");
        session.requireTracks(names);
        change(host, session, body, names);
        return host.completed(request, nlohmann::json::object());
    };
}

// Sets one flag of the named tracks.
StandInHost::CommandHandler trackFlag(bool StandInTrack::*flag, bool foldersOnly) {
    return onNamedTracks([flag, foldersOnly](StandInHost&, StandInSession& session, const RequestBody& body,
                                             const std::vector<std::string>& names) {
        const bool enabled = body.flag("enabled");
        for (const auto& n : names)
            if (foldersOnly && !session.track(n)->isFolder())
                throw StandInRefusal::invalid("\"" + n + "\" is not a folder track");
        for (const auto& n : names)
            session.track(n)->*flag = enabled;
    });
}

// SetTrackColor's index: palette colours count from 1; -1 removes the colour, -2 gives "Default".
std::optional<std::int64_t> colourOfIndex(std::int64_t index) {
    if (index == -1) return std::nullopt;
    if (index == -2) return StandInPalette::defaultPosition;
    if (index < 1 || index > StandInPalette::count)
        throw StandInRefusal::invalid("\"color_index\" " + std::to_string(index) + " is outside the palette");
    return index - 1;
}

Answer colorPalette(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(request);
    if (body.text("color_palette_target") != "CPTarget_Tracks")
        throw StandInRefusal::invalid("The stand-in keeps the palette of tracks only");
    auto colours = nlohmann::json::array();
    for (std::int64_t position = 0; position < StandInPalette::count; ++position)
        colours.push_back(StandInPalette::text(position));
    return host.completed(request, {{"color_list", colours}});
}

Answer renameTrack(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(request);
    host.sessionsUnderLock().require().renameTrack(body.text("current_name"), body.text("new_name"));
    return host.completed(request, nlohmann::json::object());
}

} // namespace

void installTrackCommands(StandInHost& host) {
    host.handle(ptsl::CId_GetTrackList, trackList);
    host.handle(ptsl::CId_CreateNewTracks, createTracks);
    host.handle(ptsl::CId_DeleteTracks,
                onNamedTracks([](StandInHost&, StandInSession& session, const RequestBody&,
                                 const std::vector<std::string>& names) { session.deleteTracks(names); }));
    host.handle(ptsl::CId_RenameTargetTrack, renameTrack);
    host.handle(ptsl::CId_SetTrackSoloState, trackFlag(&StandInTrack::soloed, false));
    host.handle(ptsl::CId_SetTrackMuteState, trackFlag(&StandInTrack::muted, false));
    host.handle(ptsl::CId_SetTrackOpenState, trackFlag(&StandInTrack::open, true));
    host.handle(ptsl::CId_GetColorPalette, colorPalette);
    host.handle(ptsl::CId_SetTrackColor,
                onNamedTracks([](StandInHost&, StandInSession& session, const RequestBody& body,
                                 const std::vector<std::string>& names) {
                    const auto colour = colourOfIndex(body.integer("color_index"));
                    for (const auto& n : names)
                        session.track(n)->colorIndex = colour;
                }));
    host.handle(ptsl::CId_SelectTracksByName,
                onNamedTracks(
                    [](StandInHost& host, StandInSession& session, const RequestBody& body,
                       const std::vector<std::string>& names) {
                        session.selectTracks(names,
                                             readToken(host.profileUnderLock(), body.text("selection_mode"),
                                                       selectionModes, "selection_mode"));
                    },
                    true));
}

} // namespace standin
