#pragma once
#include "NorviEditorEngine/Models/Timeline/Marker.h"

#include "KadroShared/Core/Coding/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

class MultiTrackEngine;

// The engine's timeline markers, kept in time order in its `markers` field; every change is undoable.
class EngineMarkers {
public:
    explicit EngineMarkers(MultiTrackEngine& engine) : engine_(engine) {}

    void set(std::vector<Marker> list);
    // A nameless marker at `at`, held inside the timeline.
    void add(double at);
    std::optional<double> nextTime(double after) const;
    std::optional<double> previousTime(double before) const;
    void removeNearest(double to);
    void remove(const kadro::Uuid& id);
    void clear();
    void rename(const kadro::Uuid& id, const std::string& to);

private:
    MultiTrackEngine& engine_;
};

} // namespace norvi::editor
