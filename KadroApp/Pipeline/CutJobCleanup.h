#pragma once
// What a job that was cut off left in its session, read from the session open now against the job's
// journal, and its removal: the tracks it made go (an organising job's only when empty, as they may hold
// the user's clips), and the session's own tracks get back the names they had at the start; or its keeping,
// finished as the plan would have left it.
#include "KadroShared/Models/Jobs/JobJournal.h"
#include "KadroShared/Models/Panel/PanelCutJob.h"

#include <asio/awaitable.hpp>

namespace kadro {

class ProToolsSessionControlling;

class CutJobCleanup {
public:
    // Fails with ImportStepError when the job's session is not the one open or its tracks cannot be read;
    // a journal without the session's tracks at the start leaves nothing it may tell apart.
    static asio::awaitable<PanelCutJobReply> look(ProToolsSessionControlling& session, const JobJournal& journal);
    // Keeps what the job left as the plan would have had it: a clip on two tracks stays on its planned one
    // and is cut from the other, and a template copy holding a track's clips takes that track's name, the
    // emptied track removed. Settled once neither is left; fails as `look` does.
    static asio::awaitable<PanelCutJobReply> keep(ProToolsSessionControlling& session, const JobJournal& journal);
    // What stays afterwards, with what went, settled when nothing it may touch stays; fails as `look` does.
    static asio::awaitable<PanelCutJobReply> remove(ProToolsSessionControlling& session, const JobJournal& journal);
    // Renames each track back to its name at the start; returns the names given back. A refused rename is
    // logged, a cancellation ends it.
    static asio::awaitable<std::vector<std::string>> giveNamesBack(ProToolsSessionControlling& session,
                                                                  std::vector<JobJournal::Rename> renames);
};

} // namespace kadro
