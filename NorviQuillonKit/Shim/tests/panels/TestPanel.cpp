// A panel library for the plug-in's tests, built once per KADRO_TEST_PANEL_MODE:
// 1 a widget that keeps its instance ID, with a task handler; 2 a non-widget; 3 nothing;
// 4 an error text; 5 no view factory at all.
// The task handler answers by the drag text: "answer" completes inside invoke with one file, "later"
// reports progress from a thread of its own and then completes with two files, anything else is
// declined.
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
void completeWith(const QuillonTaskSinkV1* sink, uint64_t token, uint32_t count, const char* const* files) {
    const QuillonTaskCompletionV1 done{QUILLON_TASK_CONTRACT_VERSION, QUILLON_TASK_OUTCOME_COMPLETED, count, files, 0, 0,
                                       nullptr, 0, nullptr};
    sink->complete(token, &done);
}

int32_t invoke(void*, const QuillonTaskRequestV1* request, const QuillonTaskSinkV1* sink) {
    const std::string text = request->drag_data;
    const uint64_t token = request->token;
    if (text == "answer") {
        static const char* const files[] = {"/tmp/kadro-test-panel/answer.wav"};
        completeWith(sink, token, 1, files);
        return QUILLON_TASK_ANSWER_ANSWERED;
    }
    if (text != "later") return QUILLON_TASK_ANSWER_DECLINED;
    std::thread([sink, token] {
        static const char* const files[] = {"/tmp/kadro-test-panel/a.wav", "/tmp/kadro-test-panel/b.wav"};
        sink->reportProgress(token, 0.25);
        sink->reportProgress(token, 0.75);
        completeWith(sink, token, 2, files);
    }).detach();
    return QUILLON_TASK_ANSWER_ACCEPTED;
}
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
