#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Utils/LogChannel.h"

#include <optional>
#include <string>

namespace norvi::editor {

class MultiTrackEngine;

// The engine's lane, clip and time-range selection, and lane removal. Lane selection changes are
// written to the "selection" log channel.
class EngineSelection {
public:
    explicit EngineSelection(MultiTrackEngine& engine);

    void selectTrack(std::optional<kadro::Uuid> id);
    void toggleTrackSelection(const kadro::Uuid& id);
    void selectTrackRange(const kadro::Uuid& to);
    void clickTrack(const kadro::Uuid& id, bool command, bool shift);
    void clickClip(const kadro::Uuid& id, bool command, bool shift);
    void selectClip(std::optional<kadro::Uuid> id);
    // Snapped, ordered and held inside the timeline.
    void selectRange(double from, double to);
    void clearSelection();
    void removeTrack(const kadro::Uuid& id);
    // Writes the lane selection to the "selection" log channel under `label`.
    void selDump(const std::string& label) const;
    // The selection events' channel, written at the default level.
    const kadro::LogChannel& selLog() const noexcept { return selLog_; }

private:
    friend class MultiTrackEngine;

    // Forgets a removed lane in the lane selection.
    void dropLane(const kadro::Uuid& id);

    MultiTrackEngine& engine_;
    kadro::LogChannel selLog_;
};

} // namespace norvi::editor
