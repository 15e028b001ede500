#pragma once
// The windows the program opens over Pro Tools' tree: those for the gestures scripting lacks
// (Duplicate Tracks among them) and the Edit window, installed together on the model.
#include "StandIns/ProTools/UI/StandInEditWindow.h"
#include "StandIns/ProTools/UI/StandInGestureWindows.h"

#include <cstdint>
#include <memory>

namespace standin {

class StandInHost;

struct StandInProgramWindows {
    // Over the application element of the running Pro Tools `proTools` (a process identifier).
    StandInProgramWindows(const std::shared_ptr<UIModel>& model, StandInHost& host, std::int32_t proTools);

    std::shared_ptr<StandInGestureWindows> gestures;
    std::shared_ptr<StandInEditWindow> editWindow;
};

} // namespace standin
