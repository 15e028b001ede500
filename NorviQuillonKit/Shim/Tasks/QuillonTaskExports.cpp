// The drop-task contract's installer, exported under its plain name.
#include "NorviQuillonKit/Shim/Tasks/TaskHandlerRegistry.h"

extern "C" __attribute__((visibility("default"))) int32_t QuillonTask_SetHandlerV1(
    const QuillonTaskHandlerContractV1* contract) {
    try {
        return kadro::shim::TaskHandlerRegistry::shared().setHandler(contract);
    } catch (...) {
        return -20042;
    }
}
