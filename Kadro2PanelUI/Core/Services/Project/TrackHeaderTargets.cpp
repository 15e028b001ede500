#include "Kadro2PanelUI/Core/Services/Project/TrackHeaderTargets.h"

#include <algorithm>

namespace kadro {

TrackHeaderTargets::TrackHeaderTargets(const Row& pressed, const std::vector<Row>& selected)
    : isVideo(pressed.isVideo) {
    const bool actsOnSelection =
        selected.size() >= 2 && std::find(selected.begin(), selected.end(), pressed) != selected.end();
    const std::vector<Row> rows = actsOnSelection ? selected : std::vector<Row>{pressed};

    rowCount = rows.size();
    for (const auto& row : rows) {
        targets.insert(targets.end(), row.members.begin(), row.members.end());
        if (!row.isVideo) renameTracks.push_back(row.trackID);
    }
    // A rename spans several tracks only when at least two audio lanes are acted on.
    if (renameTracks.size() < 2) renameTracks = {pressed.trackID};
}

} // namespace kadro
