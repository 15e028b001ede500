#pragma once
// Where the screen meets the track actions: the header menu of a lane, a new track with clips moved onto
// it, and the invisible host the track dialogs are presented from. Absent, the screen has no header
// menu, no add-track action and no dialogs.
#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"

#include <cstdint>
#include <functional>
#include <vector>

class QMouseEvent;
class QWidget;

namespace kadro {

struct VisualizerTrackHooks {
    // The engine lane, the press and the view to anchor the menu at; true when the menu took the press.
    std::function<bool(const Uuid& lane, const QMouseEvent& event, QWidget& anchor)> showHeaderMenu;
    std::function<void(std::int64_t channelCount, std::vector<EntityID<Clip>> moving)> requestNewTrack;
    // Made once, as a child of the screen.
    std::function<QWidget*(QWidget& screen)> makeSheetsHost;
};

} // namespace kadro
