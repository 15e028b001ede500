// A panel library for the plug-in's tests, built once per KADRO_TEST_PANEL_MODE:
// 1 a widget that keeps its instance ID, with a task handler; 2 a non-widget; 3 nothing;
// 4 an error text; 5 no view factory at all.
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int32_t invoke(void*, const QuillonTaskRequestV1*, const QuillonTaskSinkV1*) { return QUILLON_TASK_ANSWER_DECLINED; }
const QuillonTaskHandlerContractV1 contract{QUILLON_TASK_CONTRACT_VERSION, nullptr, invoke, nullptr};
}  // namespace

#if KADRO_TEST_PANEL_MODE != 5
EXPORT void* QuillonCreateViewControllerV1(uint32_t instanceID, char** error) {
    if (error) *error = nullptr;
#if KADRO_TEST_PANEL_MODE == 1
    auto* view = new QWidget;
    view->setObjectName("TestPanelView");
    view->setProperty("instanceID", instanceID);
    return view;
#elif KADRO_TEST_PANEL_MODE == 2
    (void)instanceID;
    return new QTimer;
#elif KADRO_TEST_PANEL_MODE == 3
    (void)instanceID;
    return nullptr;
#else
    (void)instanceID;
    if (error) *error = strdup("the test panel refuses to start");
    return nullptr;
#endif
}
#endif

#if KADRO_TEST_PANEL_MODE == 1
EXPORT const QuillonTaskHandlerContractV1* QuillonTaskHandlerV1(uint32_t, char** error) {
    if (error) *error = nullptr;
    return &contract;
}
#endif
