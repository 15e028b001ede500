#pragma once
#include "StandIns/ProTools/Session/ImportScenario.h"
#include "StandIns/ProTools/Session/ImportSource.h"
#include "StandIns/ProTools/Session/SessionImportOptions.h"
#include "StandIns/ProTools/Session/StandInSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// What a session-data import does to the open session. Incoming tracks either merge into the session
// track of their name (its playlist replaced, overlaid or kept) or arrive as new tracks under names of
// their own (a taken name gets ".1", ".2", ...), landing after the last selected track, else at the
// end; folders of a session source keep their members. Clips get fresh clip ids and are placed by the
// time-code mapping, converted to the session's rate. Refuses, leaving the session as it may be half
// changed (callers work on a copy), a source of another rate without `forceToSessionFormat` and a clip
// that would land before the session start.
class ImportedTracks {
public:
    struct Rules {
        SessionImportOptions options;
        ImportWidthMismatch otherWidth = ImportWidthMismatch::suffixedTrack;
        std::int64_t landingOffset = 0; // samples every position moves (a staged fault)
        std::string leftOutClip{};      // clips of this name stay out (a staged fault)
    };

    // Returns the names of the tracks that received the source's tracks, in source order.
    static std::vector<std::string> add(StandInSession& session, const ImportSource& source,
                                        const Rules& rules);

private:
    static std::string freshTrackName(const StandInSession& session, const std::string& wanted);
    static std::string freshClipId(const StandInSession& session);
};

} // namespace standin
