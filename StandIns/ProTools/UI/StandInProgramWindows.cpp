/*
 * Installs the gesture windows and then the Edit window on one model; the process must already run
 * there, since the Edit window needs its application element.
 */
#include "StandIns/ProTools/UI/StandInProgramWindows.h"

namespace standin {

StandInProgramWindows::StandInProgramWindows(const std::shared_ptr<UIModel>& model, StandInHost& host,
                                             std::int32_t proTools)
    : gestures(std::make_shared<StandInGestureWindows>(model, host)) {
    gestures->install();
    editWindow = std::make_shared<StandInEditWindow>(model, host, *model->applicationElementOf(proTools));
    editWindow->install();
}

} // namespace standin
