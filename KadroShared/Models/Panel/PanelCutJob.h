#pragma once
// What the panel asks of a job that was cut off (the helper stopped during it): to see what it left in
// the session open now, to remove that, or to keep it; and the answer.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Jobs/JobJournal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kadro {

struct PanelCutJobRequest {
    enum class Action { look, remove, keep };
    Uuid jobID;
    Action action = Action::look;

    bool operator==(const PanelCutJobRequest&) const = default;
};

struct PanelCutJobReply {
    struct Track {
        std::string name;
        std::int64_t clips = 0;
        bool operator==(const Track&) const = default;
    };
    // A clip the job put on its planned track that still lies on another, over the same stretch.
    struct Doubled {
        std::string clip;
        std::string planned;
        std::string other;
        std::int64_t start = 0;
        std::int64_t end = 0;
        bool operator==(const Doubled&) const = default;
    };
    // The tracks the job made that the session holds now (after a removal: those that stayed).
    std::vector<Track> left;
    // The session's own tracks under a name the job gave them: the name at the start, the name now.
    std::vector<JobJournal::Rename> renamed;
    // The clips on two tracks; the template copies holding a track's clips, by copy (`from`) and the
    // track's name (`to`), that track now empty or gone.
    std::vector<Doubled> doubled;
    std::vector<JobJournal::Rename> copies;
    // What a removal deleted, and the renames it undid (by the name given back).
    std::vector<std::string> removed;
    std::vector<std::string> restored;
    // The journal is gone: the panel asks no more about the job.
    bool settled = false;

    bool operator==(const PanelCutJobReply&) const = default;
};

template <> struct EnumTexts<PanelCutJobRequest::Action> {
    static constexpr auto table =
        textTable<PanelCutJobRequest::Action>({{PanelCutJobRequest::Action::look, "look"},
                                               {PanelCutJobRequest::Action::remove, "remove"},
                                               {PanelCutJobRequest::Action::keep, "keep"}});
};

// "jobID" and "action" required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobRequest>& r);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobReply::Track>& t);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobReply::Doubled>& d);
// Every list defaulted, "settled" a flag.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelCutJobReply>& r);

} // namespace kadro
