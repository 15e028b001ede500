/*
 * Keeps a record of what a job does to the tracks of a session, both as a history per step and as
 * net lists over the whole job. of() starts the record, beginStep() opens a step, and the note
 * functions for tracks write to the step opened last; the takeBack functions withdraw such a note.
 * Tracks are known by name alone, and userNames decides whether a rename concerns a user's track
 * or one the job made. Spots and transfers are kept for the job as a whole, outside the steps.
 */
#include "KadroShared/Models/Jobs/JobJournal.h"

#include <algorithm>

namespace kadro {

namespace {

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (!holds(names, name)) names.push_back(name);
}

} // namespace

JobJournal JobJournal::of(const ImportJob& job, std::int64_t stepCount,
                          std::optional<std::vector<std::string>> tracksAtStart, Date started) {
    JobJournal out;
    out.jobID = job.id;
    out.kind = job.kind;
    out.session = job.targetSession.value_or(ProToolsSessionIdentity{});
    out.started = started;
    out.stepCount = stepCount;
    // The copy must come before the move in the next line, which empties the parameter. Without a
    // list userNames starts empty, so no track counts as the user's.
    if (tracksAtStart) out.userNames = *tracksAtStart;
    out.tracksAtStart = std::move(tracksAtStart);
    return out;
}

void JobJournal::beginStep(std::string name, std::int64_t number) {
    // Beginning the same number again continues the open step and keeps its first name. Only the
    // last step is compared: numbers 1, 2, 1 give three steps.
    if (!steps.empty() && steps.back().number == number) return;
    steps.push_back(Step{std::move(name), number, {}, {}, {}, {}});
}

void JobJournal::noteMade(const std::string& name) {
    // A note made before any step opens an unnamed step 0, since back() on an empty list is
    // undefined.
    if (steps.empty()) beginStep({}, 0);
    steps.back().made.push_back(name);
    addOnce(made, name);
}

// Clears the name from the net list and from the last step; earlier steps keep their entries.
void JobJournal::takeBackMade(const std::string& name) {
    std::erase(made, name);
    if (!steps.empty()) std::erase(steps.back().made, name);
}

void JobJournal::noteRename(const std::string& from, const std::string& to) {
    if (steps.empty()) beginStep({}, 0);
    steps.back().renamed.push_back({from, to});
    if (isUserTrack(from)) {
        // Both names stay the user's: the rename may or may not have happened when the job was cut off.
        addOnce(userNames, to);
        // Chains are folded into one entry from the first name to the latest: A to B, then B to C,
        // leaves A to C.
        const auto renamed = std::find_if(userRenames.begin(), userRenames.end(),
                                          [&](const Rename& r) { return r.to == from; });
        if (renamed != userRenames.end())
            renamed->to = to;
        else
            userRenames.push_back({from, to});
        // A track that is back at its first name needs no entry: C to A turns A to C into A to A,
        // which goes.
        std::erase_if(userRenames, [](const Rename& r) { return r.from == r.to; });
        return;
    }
    // A track of the job is replaced in place, which keeps its position in the list; if the old
    // name was not listed, the new one is added.
    if (const auto it = std::find(made.begin(), made.end(), from); it != made.end())
        *it = to;
    else
        addOnce(made, to);
}

void JobJournal::takeBackRename(const std::string& from, const std::string& to) {
    if (!steps.empty()) {
        auto& renamed = steps.back().renamed;
        // Searches from the back, so that of two equal renames the later one is withdrawn.
        const auto last = std::find(renamed.rbegin(), renamed.rend(), Rename{from, to});
        // base() of a reverse iterator points one element past it; stepping on once first makes
        // the erase hit the found element.
        if (last != renamed.rend()) renamed.erase(std::next(last).base());
    }
    if (!isUserTrack(from)) {
        // Puts the old name back while the new one stays listed, so afterwards both count as made
        // by the job.
        if (holds(made, to)) addOnce(made, from);
        return;
    }
    // Undoes the folding: with A to C stored, taking back B to C leaves A to B, and taking back A
    // to B then removes the entry. userNames is not reduced.
    const auto renamed = std::find_if(userRenames.begin(), userRenames.end(),
                                      [&](const Rename& r) { return r.to == to; });
    if (renamed == userRenames.end())
        userRenames.push_back({to, from}); // the rename had named a track back
    else
        renamed->to = from;
    std::erase_if(userRenames, [](const Rename& r) { return r.from == r.to; });
}

void JobJournal::noteDeleted(const std::vector<std::string>& names) {
    // Returns before a step could be opened for nothing.
    if (names.empty()) return;
    if (steps.empty()) beginStep({}, 0);
    auto& deleted = steps.back().deleted;
    deleted.insert(deleted.end(), names.begin(), names.end());
    // Only the job's own list shrinks; userNames and userRenames keep the deleted names.
    std::erase_if(made, [&](const std::string& name) { return holds(names, name); });
}

void JobJournal::noteMerge(std::vector<std::string> halves, std::string into) {
    if (steps.empty()) beginStep({}, 0);
    // Written to the step alone; the list of made tracks is not adjusted.
    steps.back().merged.push_back({std::move(halves), std::move(into)});
}

void JobJournal::noteSpot(Spot spot) {
    // A spot equal in all its fields is kept once, so noting it again changes nothing.
    if (std::find(spots.begin(), spots.end(), spot) == spots.end()) spots.push_back(std::move(spot));
}

void JobJournal::noteCut(std::int64_t start, std::int64_t end) {
    // The range is half open but at least one unit long: 100 to 200 drops spots at 100 through
    // 199, and 100 to 100 still drops those at 100.
    std::erase_if(spots, [start, end](const Spot& s) { return s.at >= start && s.at < std::max(end, start + 1); });
}

void JobJournal::noteTransfer(std::vector<std::string> from, std::vector<std::string> into) {
    Transfer transfer{std::move(from), std::move(into)};
    // The order of names counts in the comparison: transfers from {a, b} and from {b, a} are two
    // entries.
    if (std::find(transfers.begin(), transfers.end(), transfer) == transfers.end())
        transfers.push_back(std::move(transfer));
}

std::string JobJournal::cutStep() const {
    // The step begun last is the one the job was in when it stopped; the text is also empty for
    // the unnamed step 0.
    return steps.empty() ? std::string() : steps.back().name;
}

bool JobJournal::isUserTrack(const std::string& name) const {
    return holds(userNames, name);
}

// Picks the user renames that the given names bear out: A to B is returned for {B}, but not for
// {A} or for {A, B}, where the old name is still present.
std::vector<JobJournal::Rename> JobJournal::renamesShown(const std::vector<std::string>& names) const {
    std::vector<Rename> out;
    for (const auto& rename : userRenames)
        if (holds(names, rename.to) && !holds(names, rename.from)) out.push_back(rename);
    return out;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Rename>& r) {
    f.required("from", r.from);
    f.required("to", r.to);
}
KADRO_RECORD_FIELDS(JobJournal::Rename);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Merge>& m) {
    f.required("halves", m.halves);
    f.required("into", m.into);
}
KADRO_RECORD_FIELDS(JobJournal::Merge);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Spot>& s) {
    f.required("clipID", s.clipID);
    f.required("track", s.track);
    f.required("at", s.at);
}
KADRO_RECORD_FIELDS(JobJournal::Spot);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Transfer>& t) {
    f.required("from", t.from);
    f.required("into", t.into);
}
KADRO_RECORD_FIELDS(JobJournal::Transfer);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Step>& s) {
    // The name is the one required field of a step; the number and the four lists are defaulted.
    f.required("name", s.name);
    f.defaulted("number", s.number);
    f.defaulted("made", s.made);
    f.defaulted("renamed", s.renamed);
    f.defaulted("merged", s.merged);
    f.defaulted("deleted", s.deleted);
}
KADRO_RECORD_FIELDS(JobJournal::Step);

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal>& j) {
    f.required("jobID", j.jobID);
    f.required("kind", j.kind);
    f.required("session", j.session);
    f.required("started", j.started);
    f.required("stepCount", j.stepCount);
    // Optional, not defaulted, which keeps an unknown track list apart from a session that had no
    // tracks.
    f.optional("tracksAtStart", j.tracksAtStart);
    f.defaulted("steps", j.steps);
    f.defaulted("made", j.made);
    f.defaulted("userNames", j.userNames);
    f.defaulted("userRenames", j.userRenames);
    f.flag("lostProTools", j.lostProTools);
    f.defaulted("spots", j.spots);
    f.defaulted("transfers", j.transfers);
}
KADRO_RECORD_FIELDS(JobJournal);

} // namespace kadro
