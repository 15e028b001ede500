#pragma once
#include "StandIns/ProTools/Session/StandInSession.h"

#include <string>
#include <vector>

namespace standin {

// What a session-data import adds to the open session: the source's tracks, appended at the top level
// under names of their own (a taken name gets ".1", ".2", ...), and their clips with fresh clip ids.
class ImportedTracks {
public:
    // The audio tracks of an AAF file, read with the AAF library, clips moved to the session's sample
    // rate. Refuses when the file cannot be read. Returns the names of the tracks added.
    static std::vector<std::string> addFromAAF(StandInSession& session, const std::string& path);
    // The tracks of a session file (folders keep their members).
    static std::vector<std::string> addFromSession(StandInSession& session, const StandInSession& source);

private:
    static std::string freshTrackName(const StandInSession& session, const std::string& wanted);
    static std::string freshClipId(const StandInSession& session);
};

} // namespace standin
