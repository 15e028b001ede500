#pragma once
// The analysis line for an AAF whose clock is not the open session's, or whose first clip would land before
// the session start: where that clip lands when its timecode is kept, and the option that places it at a
// chosen start instead. Pure.
#include "Kadro2PanelUI/Core/ProTools/OpenSessionClock.h"
#include "KadroShared/Models/Settings/SessionData.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

class AnalysisRateNotice {
public:
    // None when the clocks agree and the clip lands inside the session, when the AAF's rate or first clip is
    // unknown, or when the import does not keep the AAF's timecode.
    static std::optional<std::string> of(const morvane::AAFSessionPayload& aaf,
                                         const OpenSessionClock& session, const SessionData& data);
    // The line for the AAFs of a multi-AAF run (name, what was read) that run at another rate than the open
    // session, or, while its clock is unknown, at different rates from each other. None when they agree or
    // no AAF's rate is known.
    static std::optional<std::string>
    ofAAFs(const std::vector<std::pair<std::string, morvane::AAFSessionPayload>>& aafs,
           const std::optional<OpenSessionClock>& session);
    // The line of `of` when it says the first clip lands before the session start, as the run confirmation
    // repeats it; none otherwise.
    static std::optional<std::string> beforeStart(const morvane::AAFSessionPayload& aaf,
                                                  const OpenSessionClock& session, const SessionData& data);
    // "25 fps", "23.976 fps", "29.970 fps drop-frame".
    static std::string rateText(double fps, bool dropFrame);

private:
    // Where the first clip lands with the AAF's timecode kept, labels on each clock.
    struct Placement {
        MultiAAFPlacementCheck::FrameRate aafRate;
        MultiAAFPlacementCheck::FrameRate session;
        std::string firstClip;                   // on the AAF's clock
        std::string landing;                     // on the session's clock
        std::optional<std::string> sessionStart; // as the session labels it
        bool landsBeforeStart = false;
        bool otherClock = false;
    };
    static std::optional<Placement> placement(const morvane::AAFSessionPayload& aaf,
                                              const OpenSessionClock& session, const SessionData& data);
};

} // namespace kadro
