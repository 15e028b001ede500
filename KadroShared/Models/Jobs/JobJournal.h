#pragma once
// What a running job has done to its session, step by step: the tracks it made, renamed and merged.
// Kept on disk while the job runs and removed when it ends, so that one that was cut off (the helper
// killed) still tells what it left.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct JobJournal {
    struct Rename {
        std::string from;
        std::string to;
        bool operator==(const Rename&) const = default;
    };
    struct Merge {
        std::vector<std::string> halves;
        std::string into;
        bool operator==(const Merge&) const = default;
    };
    // A clip spotted onto a track, noted before the call and settled by the cut that clears its old place
    // (a cut whose stretch holds where the clip was spotted).
    struct Spot {
        std::string clipID;
        std::string track;
        std::int64_t at = 0;
        bool operator==(const Spot&) const = default;
    };
    // Clips cut from the `from` tracks and pasted onto the `into` tracks.
    struct Transfer {
        std::vector<std::string> from;
        std::vector<std::string> into;
        bool operator==(const Transfer&) const = default;
    };
    struct Step {
        std::string name;
        std::int64_t number = 0; // 1-based, of `stepCount`
        std::vector<std::string> made;
        std::vector<Rename> renamed;
        std::vector<Merge> merged;
        std::vector<std::string> deleted;
        bool operator==(const Step&) const = default;
    };

    Uuid jobID;
    ImportJob::Kind kind = ImportJob::Kind::singleAAF;
    ProToolsSessionIdentity session;
    Date started;
    std::int64_t stepCount = 0;
    // Every track of the session when the job started; none when Pro Tools could not be read then.
    std::optional<std::vector<std::string>> tracksAtStart;
    // The steps begun, in order; the last one was running when the job was cut off.
    std::vector<Step> steps;
    // Followed as the notes come: the latest names of the tracks the job made (imported tracks only once
    // renamed), every name a track of the start may bear, and the renames of those tracks.
    std::vector<std::string> made;
    std::vector<std::string> userNames;
    std::vector<Rename> userRenames;
    // The job ended because Pro Tools stopped answering, not because the helper stopped.
    bool lostProTools = false;
    // The spots not yet settled by their cut, and every transfer of clips, in order.
    std::vector<Spot> spots;
    std::vector<Transfer> transfers;

    // A track is noted before it is asked for, so one cut off during the call still counts; a call that
    // failed takes its note back.
    // A step of the same number as the last one goes on in it.
    void beginStep(std::string name, std::int64_t number);
    void noteMade(const std::string& name);
    void takeBackMade(const std::string& name);
    void noteRename(const std::string& from, const std::string& to);
    // A rename that failed: the user's renames are as before it; both names stay noted, as it may have
    // happened all the same.
    void takeBackRename(const std::string& from, const std::string& to);
    void noteDeleted(const std::vector<std::string>& names);
    void noteMerge(std::vector<std::string> halves, std::string into);
    void noteSpot(Spot spot);
    // A cut of the stretch [start, end): the spots in it are settled.
    void noteCut(std::int64_t start, std::int64_t end);
    void noteTransfer(std::vector<std::string> from, std::vector<std::string> into);

    // Starts the record of a job whose session held `tracksAtStart`.
    static JobJournal of(const ImportJob& job, std::int64_t stepCount,
                         std::optional<std::vector<std::string>> tracksAtStart, Date started);
    // The step running when the job was cut off; empty before the first step.
    std::string cutStep() const;
    bool isUserTrack(const std::string& name) const;
    // The renames of the session's own tracks that `names` (the session's tracks now) still shows: the
    // name the job gave is there, the one at the start is not.
    std::vector<Rename> renamesShown(const std::vector<std::string>& names) const;

    bool operator==(const JobJournal&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Rename>& r);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Merge>& m);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Spot>& s);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Transfer>& t);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal::Step>& s);
// "jobID", "kind", "session", "started", "stepCount" required; "tracksAtStart" optional; the lists defaulted.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobJournal>& j);

} // namespace kadro
