/*
 * Holds the state of the session-data step: the import options, the template listing, the
 * destination picked per track and the selection. Rows, destinations and colours are computed on
 * request from that state, the project and the settings, so they need no upkeep of their own.
 * Setters call objectWillChange() before they write, which means a listener that reads at once
 * still sees the old values. The listing arrives asynchronously through startRead(), read() and
 * finishRead(), with a generation number sorting out late results. Picks from buttons and context
 * menus meet in route(), which may also change categories in the project.
 */
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"

#include "KadroApp/Pipeline/JobEmptyTracks.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/HandleSizeEntry.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/TimecodeEntry.h"

#include <asio/this_coro.hpp>

#include <algorithm>
#include <set>

namespace kadro {

using TracksPhase = SessionDataViewModel::TemplateTracksState::Phase;

SessionDataViewModel::SessionDataViewModel(ProjectManaging& projectManager, SessionDataManaging& store,
                                           TemplateTrackListing& trackList, SettingsProvider settings, Mode mode,
                                           bool isMultiAAF)
    : projectManager_(projectManager), store_(store), trackList_(trackList), settings_(std::move(settings)),
      sessionData_(store.sessionData()), mode_(mode), isMultiAAF_(isMultiAAF) {
    // Project changes are passed on as changes of this model. The callback holds a bare this, so
    // the destructor has to take it back.
    projectToken_ = projectManager_.observe([this] { objectWillChange(); });
}

SessionDataViewModel::~SessionDataViewModel() {
    projectManager_.stopObserving(projectToken_);
    loadTask_.cancel();
}

void SessionDataViewModel::setImportsTemplateTracks(bool imports) {
    objectWillChange();
    importsTemplateTracks_ = imports;
}

std::vector<SessionDataViewModel::Row> SessionDataViewModel::rows() const {
    const auto settings = settings_();
    // An organise leaves the names the session's tracks bear now as they are.
    std::set<std::string> kept;
    if (mode_ == Mode::zedizove && project())
        for (const auto& track : project()->tracks)
            kept.insert(track.proToolsName);
    auto out = MatchTemplateRows::rows(project(), settings.categorySettings, settings.namingStyle,
                                       settings.colorStyle, kept, templateTracks_.tracks);
    // Done after the rows are built, since the test needs a row's final name and its members.
    if (mode_ == Mode::importAAF) std::erase_if(out, [&](const Row& row) { return landsNothing(row); });
    return out;
}

// True when deletesMadeFor() holds for every member, given the row's name and the template's
// names. One member that would stay, or that the project does not hold, keeps the whole row. A row
// without members counts as landing nothing, because all_of is true for an empty range.
bool SessionDataViewModel::landsNothing(const Row& row) const {
    std::set<std::string> kept;
    for (const auto& t : templateTracks_.tracks)
        kept.insert(t.name);
    return std::all_of(row.members.begin(), row.members.end(), [&](const TrackID& id) {
        const auto& tracks = project()->tracks;
        const auto t = std::find_if(tracks.begin(), tracks.end(), [&](const Track& x) { return x.id == id; });
        return t != tracks.end() && JobEmptyTracks::deletesMadeFor(*t, row.name, kept);
    });
}

// Falls back to 48000 without a project, so the options column then reads "Dest Sample Rate: 48000
// Hz".
std::int64_t SessionDataViewModel::sampleRate() const {
    return project() ? project()->sampleRate : 48000;
}

// Keeps three cases apart: no value while loading, an empty list after a failed read, and
// otherwise the tracks as the settings make them land.
std::optional<std::vector<TemplateTrack>> SessionDataViewModel::menuTracks() const {
    switch (templateTracks_.phase) {
    case TracksPhase::loaded: {
        const auto settings = settings_();
        return MatchTemplateRows::landedTemplate(templateTracks_.tracks, settings.categorySettings,
                                                 settings.colorStyle);
    }
    case TracksPhase::failed: return std::vector<TemplateTrack>{};
    case TracksPhase::loading: break;
    }
    return std::nullopt;
}

// Zero stands for no template colour: the row goes to a new track, its track is missing, or the
// track has no colour.
std::uint32_t SessionDataViewModel::destinationColour(const Row& row) const {
    const auto to = destination(row).templateTrack;
    if (!to || to->isMissing) return 0;
    const auto settings = settings_();
    std::vector<TemplateTrack> tracks = templateTracks_.tracks;
    // A default the listing does not hold (still loading, or unread) lands as the settings paint it.
    if (std::none_of(tracks.begin(), tracks.end(),
                     [&](const TemplateTrack& t) { return t.name == to->name; }))
        tracks.push_back({to->name, std::nullopt, TemplateTrack::Kind::audio, std::nullopt});
    for (const auto& t :
         MatchTemplateRows::landedTemplate(std::move(tracks), settings.categorySettings, settings.colorStyle))
        if (t.name == to->name) return t.colorARGB.value_or(0);
    return 0;
}

std::uint32_t SessionDataViewModel::landedColour(const Row& row) const {
    const auto to = destination(row).templateTrack;
    // A track left off the template (switch off, or its track missing) is painted as its own.
    if (!importsTemplateTracks_ || !to || to->isMissing) return row.colorARGB;
    return destinationColour(row);
}

std::optional<std::string> SessionDataViewModel::failureHint() const {
    if (templateTracks_.phase != TracksPhase::failed) return std::nullopt;
    // The hint is a fixed text; the error itself goes to the log and into the failed state.
    return failureHintText;
}

// No value means that nothing can be said about missing tracks, because the listing is not loaded
// or the mode is no import. An empty set is different: the template was read and has no tracks, so
// destination() marks every name as missing.
std::optional<std::unordered_set<std::string>> SessionDataViewModel::availableNames() const {
    if (mode_ != Mode::importAAF || templateTracks_.phase != TracksPhase::loaded) return std::nullopt;
    std::unordered_set<std::string> names;
    for (const auto& t : templateTracks_.tracks)
        names.insert(t.name);
    return names;
}

void SessionDataViewModel::enterFromVisualizer(std::optional<Mode> mode, std::optional<bool> isMultiAAF) {
    objectWillChange();
    if (mode) mode_ = *mode;
    if (isMultiAAF) isMultiAAF_ = *isMultiAAF;
    selection_.clear();
    anchor_.reset();
    // Tests the mode just set above, not the one before the call. An import starts without earlier
    // picks; other modes keep them.
    if (mode_ == Mode::importAAF) trackRoutings_.clear();
    startRead();
}

void SessionDataViewModel::reset() {
    // Comes first so that a read still under way cannot put its result over the cleared state.
    cancelRead();
    objectWillChange();
    trackRoutings_.clear();
    selection_.clear();
    anchor_.reset();
    // Loaded with nothing, because no read is running that could end a loading phase.
    templateTracks_ = TemplateTracksState::loaded({});
}

void SessionDataViewModel::refresh() {
    if (!canRefresh()) return;
    objectWillChange();
    trackRoutings_.clear();
    startRead();
}

void SessionDataViewModel::cancelRead() {
    // Cancelling may come too late for a read that has already finished its work. The new number
    // makes it stale anyway: a read started as 4 finds 5 here and is dropped.
    ++readGeneration_;
    loadTask_.cancel();
}

void SessionDataViewModel::startRead() {
    cancelRead();
    objectWillChange();
    templateTracks_ = TemplateTracksState::loading();
    // The generation is copied after cancelRead() raised it, so this read is the current one.
    // weak_from_this() needs the model to be owned by a shared_ptr already; otherwise the pointer
    // is empty and the result goes nowhere.
    loadTask_ = spawn(MainExecutor::get(), read(weak_from_this(), trackList_, readGeneration_),
                      "[MatchTemplate] read");
}

// Keeps only a weak pointer while it waits, so a slow read does not hold the model alive. The
// listing is held by reference and has to outlive the read.
asio::awaitable<void> SessionDataViewModel::read(std::weak_ptr<SessionDataViewModel> weak, TemplateTrackListing& list,
                                                 std::uint64_t generation) {
    TemplateTracksState state;
    try {
        state = TemplateTracksState::loaded(co_await list.readTracks());
    } catch (const std::exception& e) {
        auto self = weak.lock();
        if (self && self->readGeneration_ != generation) co_return; // superseded: dropped silently
        Log::ptsl().info(std::string("[MatchTemplate] Could not read the Pro Tools tracks: ") + e.what());
        state = TemplateTracksState::failed(e.what());
    }
    if (auto self = weak.lock()) self->finishRead(generation, std::move(state));
}

void SessionDataViewModel::finishRead(std::uint64_t generation, TemplateTracksState state) {
    // Also catches a read that succeeded but was replaced in the meantime.
    if (generation != readGeneration_) return;
    objectWillChange();
    templateTracks_ = std::move(state);
}

// The first member with a pick decides for the whole row; without one the category default
// applies. A picked empty name still counts as a pick, so it gives a new track and does not fall
// back to the default.
SessionDataViewModel::Destination SessionDataViewModel::destination(const Row& row) const {
    std::optional<std::string> name;
    for (const auto& member : row.members) {
        if (auto it = trackRoutings_.find(member); it != trackRoutings_.end()) {
            name = it->second;
            break;
        }
    }
    if (!name) name = row.categoryDefault;
    if (!name || name->empty()) return Destination::newTrack();
    const auto names = availableNames();
    return Destination::onTemplate(*name, names && !names->contains(*name));
}

void SessionDataViewModel::setSelection(std::unordered_set<TrackID> selection) {
    objectWillChange();
    selection_ = std::move(selection);
}

void SessionDataViewModel::click(const TrackID& row, ClickKind kind) {
    // Extends from the anchor in the order of the rows now shown and adds to the selection. The
    // anchor stays, so a further extend starts from the same row. If either row is no longer
    // shown, the click is handled as a plain one.
    if (kind == ClickKind::extend && anchor_) {
        std::vector<TrackID> ids;
        for (const auto& r : rows())
            ids.push_back(r.id);
        const auto from = std::find(ids.begin(), ids.end(), *anchor_);
        const auto to = std::find(ids.begin(), ids.end(), row);
        if (from != ids.end() && to != ids.end()) {
            auto next = selection_;
            // The range may run upwards, and the + 1 includes its last row: anchor at index 3 and
            // click at 1 insert rows 1, 2 and 3.
            next.insert(std::min(from, to), std::max(from, to) + 1);
            setSelection(std::move(next));
            return;
        }
    }
    auto next = selection_;
    if (kind == ClickKind::toggle) {
        if (!next.erase(row)) next.insert(row);
    } else {
        next = {row};
    }
    // The anchor moves even when a toggle has just removed the row from the selection.
    anchor_ = row;
    setSelection(std::move(next));
}

// Takes the whole selection along only if it has two or more rows including this one. A pick on a
// row outside it changes that row alone and leaves the selection as it is.
void SessionDataViewModel::assign(const std::optional<std::string>& name, const TrackID& from) {
    if (selection_.size() >= 2 && selection_.contains(from))
        route(name, selection_);
    else
        route(name, {from});
}

void SessionDataViewModel::assignFromContextMenu(const std::optional<std::string>& name, const TrackID& on) {
    // Unlike assign(), a row outside the selection replaces it first, so the highlight shows what
    // the pick will change.
    if (!selection_.contains(on)) {
        anchor_ = on;
        setSelection({on});
    }
    route(name, selection_);
}

// Follows the same rule as assignFromContextMenu(): a row outside the selection would become the
// only target.
std::size_t SessionDataViewModel::contextTargetCount(const TrackID& of) const {
    return selection_.contains(of) ? selection_.size() : 1;
}

void SessionDataViewModel::route(const std::optional<std::string>& name, const std::unordered_set<TrackID>& ids) {
    std::vector<Row> taken;
    for (auto& r : rows())
        if (ids.contains(r.id)) taken.push_back(std::move(r));
    // Ids without a current row are skipped; if none is left, listeners are not notified.
    if (taken.empty()) return;
    objectWillChange();
    trackRoutings_ = MatchTemplateRows::routings(std::move(trackRoutings_), name, taken);
    const auto change = MatchTemplateRows::recategorisation(name, taken, settings_().categorySettings);
    // Comes after the routings are stored: the project manager's observer tells listeners of this
    // model, and the new picks should be in place by then.
    if (change) projectManager_.changeCategory(change->tracks, change->category);
}

// The transform gets a copy and runs before the notification. The local copy and the store then
// receive the same value.
void SessionDataViewModel::update(const std::function<SessionData(SessionData)>& transform) {
    auto next = transform(sessionData_);
    objectWillChange();
    sessionData_ = next;
    store_.update(next);
}

bool SessionDataViewModel::commitHandleSize(const std::string& text) {
    const auto value = HandleSizeEntry::value(text);
    // Unreadable text leaves the data and the store untouched, and false tells the field so.
    if (!value) return false;
    update([&](SessionData d) {
        d.handleSizeMilliseconds = *value;
        return d;
    });
    return true;
}

void SessionDataViewModel::commitMappedStart(const std::vector<std::int64_t>& fields) {
    update([&](SessionData d) {
        d.mappedStartTimecode = TimecodeEntry::string(fields);
        return d;
    });
}

} // namespace kadro
