// The track list and what changes it: creating, deleting, renaming, selecting, colouring, states.
#include "StandIns/ProTools/Commands/TokenValue.h"
#include "StandIns/ProTools/Commands/ReplyPage.h"
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/Session/StandInPalette.h"

namespace standin {

namespace {

using Kind = StandInTrack::Kind;
using Format = StandInTrack::Format;

// Used to name a track's type in the track list. A kind without a row here would be listed with an
// empty type, since tokenOf returns empty text for it. What may be created is decided by the
// smaller table below.
const std::array<TokenValue<Kind>, 7> kinds{{
    {"AudioTrack", Kind::audio},
    {"Aux", Kind::aux},
    {"Master", Kind::master},
    {"BasicFolder", Kind::basicFolder},
    {"RoutingFolder", Kind::routingFolder},
    {"Midi", Kind::midi},
    {"Vca", Kind::vca},
}};

// A width's token: "TF_5_1" (printed "TFormat_5_1" by newer hosts).
std::string formatToken(Format format) {
    return std::string("TF_") + StandInTrack::width(format).token;
}

// What CreateNewTracks accepts.
const std::array<TokenValue<Kind>, 2> newTrackKinds{{
    {"AudioTrack", Kind::audio},
    {"BasicFolder", Kind::basicFolder},
}};
// Every width with audio channels, each its count's default layout, spelt alike in both generations.
const std::array<TokenValue<Format>, 8> newTrackFormats{{
    {"TF_Mono", Format::mono},
    {"TF_Stereo", Format::stereo},
    {"TF_LCR", Format::lcr},
    {"TF_Quad", Format::quad},
    {"TF_5_0", Format::fiveZero},
    {"TF_5_1", Format::fiveOne},
    {"TF_6_1", Format::sixOne},
    {"TF_7_1", Format::sevenOne},
}};
// The value says whether the track runs on ticks, as the ticks member of a track does.
const std::array<TokenValue<bool>, 2> timebases{{
    {"TTB_Samples", false},
    {"TTB_Ticks", true},
}};
using Insertion = StandInSession::Insertion;
// An insertion point left unknown (the default) is the end of the list.
const std::array<TokenValue<Insertion>, 5> insertions{{
    {"TIPoint_Unknown", Insertion::last},
    {"TIPoint_Before", Insertion::before},
    {"TIPoint_After", Insertion::after},
    {"TIPoint_First", Insertion::first},
    {"TIPoint_Last", Insertion::last},
}};
using Mode = StandInSession::SelectionMode;
// A mode left unknown (the default) replaces the selection.
const std::array<TokenValue<Mode>, 4> selectionModes{{
    {"SM_Unknown", Mode::replace},
    {"SM_Replace", Mode::replace},
    {"SM_Add", Mode::add},
    {"SM_Subtract", Mode::subtract},
}};
// The track-list filters: every track (also for a filter left unknown), or the selected ones.
const std::array<TokenValue<bool>, 3> filters{{
    {"TLFilter_Unknown", false},
    {"All", false},
    {"Selected", true},
}};

// Builds one entry of the track list. The index is passed in because a track does not know its own
// position. Selection is the one text attribute that varies; the others of that form are always
// "None", and the open state is true only for a folder.
nlohmann::json entryOf(const StandInSession& session, const StandInTrack& t, std::int64_t index) {
    nlohmann::json entry{
        {"name", t.name},
        {"id", t.id},
        {"index", index},
        {"type", tokenOf(kinds, t.kind)},
        {"format", t.widthUnknown ? "TF_Unknown" : formatToken(t.format)},
        {"timebase", t.ticks ? "TTB_Ticks" : "TTB_Samples"},
        {"track_attributes",
         {{"is_selected", t.selected ? "SetExplicitly" : "None"},
          {"is_inactive", "None"},
          {"is_hidden", "None"},
          {"is_input_monitoring_on", "None"},
          {"has_edit_selection", "None"},
          {"is_soloed", t.soloed},
          {"is_muted", t.muted},
          {"is_soloed_safe", t.soloSafe},
          {"is_online", true},
          {"is_open", t.isFolder() && t.open}}},
    };
    // The parent is kept by name, so its id needs a lookup in the session. When no track of that
    // name is found, the entry has the parent's name but no id; a track at the top level has
    // neither.
    if (!t.parent.empty()) entry["parent_folder_name"] = t.parent;
    if (const auto* folder = t.parent.empty() ? nullptr : session.track(t.parent))
        entry["parent_folder_id"] = folder->id;
    // A track without a colour gets no "color" key at all.
    if (t.colorIndex) entry["color"] = StandInPalette::text(*t.colorIndex);
    return entry;
}

// Filters the tracks first and pages the result afterwards, so the total in the reply counts the
// tracks that passed the filter and not those of the session.
Answer trackList(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    const auto& profile = host.profileUnderLock();
    const auto& session = host.sessionsUnderLock().require();
    bool selectedOnly = false, inverted = false;
    // Each entry overwrites both settings, so the last filter in the list decides. An empty list
    // leaves the defaults, which show every track.
    for (const auto& entry : body.json()["track_filter_list"]) {
        const RequestBody filter(entry);
        selectedOnly = readToken(filter.text("filter"), filters, "filter");
        inverted = filter.flag("is_inverted");
    }
    auto all = nlohmann::json::array();
    std::int64_t index = 0;
    for (const auto& t : session.tracks) {
        // Counted before the filter is applied, so an index is the track's place in the whole
        // session, starting at 1. With three tracks of which only the third is selected, the
        // single entry still has index 3.
        ++index;
        // The inversion matters only for the selected filter, where it lists the unselected tracks
        // instead. With "All" every track passes either way.
        if (!selectedOnly || (t.selected != inverted)) all.push_back(entryOf(session, t, index));
    }
    nlohmann::json reply;
    writePage(reply, "track_list", all, body.page(), profile.maxPageSize);
    return host.completed(request, reply);
}

// Creates tracks at an insertion point and answers with their names and ids.
Answer createTracks(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    auto& session = host.sessionsUnderLock().require();
    const auto insertion = readToken(body.text("insertion_point_position"), insertions, "insertion_point_position");
    const auto reference = body.text("insertion_point_track_name");
    // The tokens are all read as arguments, so an unknown one is refused before createTracks runs
    // and the session stays as it was. The names come back from the session, which is why the
    // reply uses them and not the requested name.
    const auto names = session.createTracks(
        body.integer("number_of_tracks"), body.text("track_name"),
        readToken(body.text("track_type"), newTrackKinds, "track_type"),
        readToken(body.text("track_format"), newTrackFormats, "track_format"),
        readToken(body.text("track_timebase"), timebases, "track_timebase"), insertion, reference);
    // Looked up after creation in the order of the names, so the two lists in the reply match by
    // position.
    std::vector<std::string> ids;
    for (const auto& n : names)
        ids.push_back(session.track(n)->id);
    return host.completed(request, {{"number_of_tracks", names.size()},
                                    {"created_track_names", names},
                                    {"created_track_ids", ids}});
}

// A command that names tracks: the names are checked before anything changes. Only a selection may
// name none (replacing the selection with nothing clears it).
template <class Change> StandInHost::CommandHandler onNamedTracks(Change change, bool mayBeEmpty = false) {
    // The change and the flag are captured by value, because the handler stays in the host's table
    // long after this function has returned.
    return [change, mayBeEmpty](StandInHost& host, const ptsl::Request& request) {
        const RequestBody body(host, request);
        auto& session = host.sessionsUnderLock().require();
        const auto names = body.texts("track_names");
        if (names.empty() && !mayBeEmpty) throw StandInRefusal::invalid("\"track_names\" is empty");
        // The changes passed in rely on this: they dereference the result of session.track for
        // each name without testing it.
        session.requireTracks(names);
        change(host, session, body, names);
        // Deleting and colouring say how many tracks they did.
        const auto command = request.header().command();
        // The count is the length of the list sent, not a figure reported back by the change
        // itself.
        if (command == ptsl::CId_DeleteTracks || command == ptsl::CId_SetTrackColor)
            return host.completed(request, {{"success_count", names.size()}});
        return host.completed(request, nlohmann::json::object());
    };
}

// Sets one flag of the named tracks.
StandInHost::CommandHandler trackFlag(bool StandInTrack::*flag, bool foldersOnly) {
    // The member pointer picks which bool of a track to set, so solo, mute and open state share
    // this code.
    return onNamedTracks([flag, foldersOnly](StandInHost&, StandInSession& session, const RequestBody& body,
                                             const std::vector<std::string>& names) {
        // A request without "enabled" reads as false and therefore switches the flag off.
        const bool enabled = body.flag("enabled");
        // Two loops on purpose: all names are tested before the first flag is set. In a single
        // loop, a folder followed by an audio track would be changed before the refusal.
        for (const auto& n : names)
            if (foldersOnly && !session.track(n)->isFolder())
                throw StandInRefusal::invalid("\"" + n + "\" is not a folder track");
        for (const auto& n : names)
            session.track(n)->*flag = enabled;
    });
}

// SetTrackColor's index: palette colours count from 1; -1 removes the colour, -2 gives "Default".
std::optional<std::int64_t> colourOfIndex(std::int64_t index) {
    // An empty result stands for no colour. Otherwise the 1-based index becomes a 0-based
    // position: 1 gives 0, and the palette's count gives the last one. Zero is refused, which also
    // covers a request that leaves the index out, since that reads as 0.
    if (index == -1) return std::nullopt;
    if (index == -2) return StandInPalette::defaultPosition;
    if (index < 1 || index > StandInPalette::count)
        throw StandInRefusal::invalid("\"color_index\" " + std::to_string(index) + " is outside the palette");
    return index - 1;
}

// Answers without an open session, as the palette does not depend on one.
Answer colorPalette(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    if (body.text("color_palette_target") != "CPTarget_Tracks")
        throw StandInRefusal::invalid("The stand-in keeps the palette of tracks only");
    auto colours = nlohmann::json::array();
    // Positions run from 0 here while SetTrackColor counts from 1, so the first colour listed is
    // set with index 1.
    for (std::int64_t position = 0; position < StandInPalette::count; ++position)
        colours.push_back(StandInPalette::text(position));
    return host.completed(request, {{"color_list", colours}});
}

// Both names are handed to the session as sent, and one left out arrives as empty text.
Answer renameTrack(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    host.sessionsUnderLock().require().renameTrack(body.text("current_name"), body.text("new_name"));
    return host.completed(request, nlohmann::json::object());
}

} // namespace

// Joins the track commands to their handlers. Those that take "track_names" are wrapped in
// onNamedTracks, so their lambdas hold only the change itself and can count on an open session and
// checked names.
void installTrackCommands(StandInHost& host) {
    host.handle(ptsl::CId_GetTrackList, trackList);
    host.handle(ptsl::CId_CreateNewTracks, createTracks);
    host.handle(ptsl::CId_DeleteTracks,
                onNamedTracks([](StandInHost&, StandInSession& session, const RequestBody&,
                                 const std::vector<std::string>& names) { session.deleteTracks(names); }));
    host.handle(ptsl::CId_RenameTargetTrack, renameTrack);
    // Solo and mute apply to any kind of track, while the open state is refused for tracks that
    // are not folders.
    host.handle(ptsl::CId_SetTrackSoloState, trackFlag(&StandInTrack::soloed, false));
    host.handle(ptsl::CId_SetTrackMuteState, trackFlag(&StandInTrack::muted, false));
    host.handle(ptsl::CId_SetTrackOpenState, trackFlag(&StandInTrack::open, true));
    host.handle(ptsl::CId_GetColorPalette, colorPalette);
    host.handle(ptsl::CId_SetTrackColor,
                onNamedTracks([](StandInHost&, StandInSession& session, const RequestBody& body,
                                 const std::vector<std::string>& names) {
                    // Worked out once before the loop, so an index outside the palette is refused
                    // while all the tracks still have their old colours.
                    const auto colour = colourOfIndex(body.integer("color_index"));
                    for (const auto& n : names)
                        session.track(n)->colorIndex = colour;
                }));
    // The only command here that passes true for an empty list; the others refuse one.
    host.handle(ptsl::CId_SelectTracksByName,
                onNamedTracks(
                    [](StandInHost& host, StandInSession& session, const RequestBody& body,
                       const std::vector<std::string>& names) {
                        // The mode is read before selectTracks is entered, so an unknown token
                        // leaves the selection as it was.
                        session.selectTracks(names,
                                             readToken(body.text("selection_mode"), selectionModes,
                                                       "selection_mode"));
                    },
                    true));
}

} // namespace standin
