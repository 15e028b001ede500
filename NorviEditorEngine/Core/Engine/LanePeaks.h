#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Track/Track.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace norvi::editor {

// The peak level of each lane's clips, for normalisation. Worked out again only for a lane that is
// new or whose clips read other peak windows.
class LanePeaks {
public:
    using LevelMap = std::unordered_map<kadro::Uuid, float>;

    const LevelMap& levels() const noexcept { return levels_; }
    // Lane peaks worked out so far: one for each lane added or whose clips' peak windows changed.
    std::int64_t computed() const noexcept { return computed_; }

    // The peaks of lanes that are new or whose clips changed since `before`; removed lanes' go.
    void refresh(const std::vector<Track>& before, const std::vector<Track>& after);
    void erase(const kadro::Uuid& id) { levels_.erase(id); }
    void clear() { levels_.clear(); }

    // The largest magnitude within the lane's clips' windows of their peak data.
    static float of(const Track& track);

private:
    LevelMap levels_;
    std::int64_t computed_ = 0;
};

} // namespace norvi::editor
