#pragma once
// Fills the parsed clips' source offsets, and lengths where known, from Pro Tools' clip list.
#include "NorviProToolsKit/Models/PTSLClip.h"
#include "NorviProToolsKit/SessionText/SessionTrackImport.h"

#include <vector>

namespace norvi::protools {

class SessionArrangementRefiner {
public:
    // How far a clip-list entry's timeline start may lie from a parsed start (whole seconds in the
    // text) and still be taken for the same placement.
    static constexpr double samePlacementTolerance = 1.0;

    // Same tracks and clips in the same order; only `sourceStart` and `duration` change. A clip takes
    // them from the clip-list entry of its own name whose timeline start lies nearest. When entries of
    // that name play different files, only one lying at the clip's own start is used.
    static std::vector<SessionTrackImport> refine(std::vector<SessionTrackImport> tracks,
                                                  const std::vector<PTSLClip>& clipList);
};

} // namespace norvi::protools
