#pragma once
#include "NorviQuillonKit/Quillon/PanelTaskHandler.h"
#include "NorviQuillonKit/Quillon/PanelTaskSink.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <cstdint>
#include <exception>
#include <string>
#include <variant>
#include <vector>

namespace quillon {

// The panel's side of the C task contract: turns the plug-in's task records into typed requests, runs
// the current handler on a background task, passes its progress on and makes exactly one completion
// per accepted task (or per refusal), whichever of the answer and the plug-in's cancel comes first.
class QuillonTaskAdapter {
public:
    using Request = std::variant<PanelDropToTrackRequest, PanelDropToTimelineRequest, PanelDropToHostRequest,
                                 PanelDropToFileRequest>;

    // The process's one contract record (version 1, no context), created on first use, never freed.
    static const QuillonTaskHandlerContractV1* sharedContract();

    // Answers QUILLON_TASK_ANSWER_ACCEPTED, _ANSWERED or _DECLINED.
    static std::int32_t invoke(void* context, const QuillonTaskRequestV1* request,
                               const QuillonTaskSinkV1* sink) noexcept;
    static void cancel(void* context, std::uint64_t token) noexcept;

    // Throws QuillonError, QuillonError or QuillonError.
    static Request makeRequest(PanelTaskFamily family, const QuillonTaskRequestV1& record);
    static std::vector<PanelTrackTarget> trackTargets(const QuillonTaskRequestV1& record);
    // The failure text of an error from the checks; a fixed text for any other.
    static std::string reason(const std::exception_ptr& error);
    // One completion for the token; a result that breaks the rules goes as an internal failure.
    static void send(const PanelTaskResult& result, PanelTaskFamily family, std::uint64_t token,
                     const PanelTaskSink& sink);
};

} // namespace quillon
