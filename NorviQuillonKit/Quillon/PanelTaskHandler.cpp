/*
 * Supplies the fallback answer for each of the four drop requests: a failed result naming the
 * request's family. Nothing is thrown and no progress is reported, so the caller receives an
 * unimplemented family as an ordinary result, through the same path as other failures.
 */
#include "NorviQuillonKit/Quillon/PanelTaskHandler.h"

namespace quillon {

asio::awaitable<PanelTaskResult> PanelTaskHandler::handle(PanelDropToTrackRequest, Progress) {
    co_return PanelTaskResult::failed(PanelTaskFailure::unsupported(PanelDropToTrackRequest::family));
}

asio::awaitable<PanelTaskResult> PanelTaskHandler::handle(PanelDropToTimelineRequest, Progress) {
    co_return PanelTaskResult::failed(PanelTaskFailure::unsupported(PanelDropToTimelineRequest::family));
}

asio::awaitable<PanelTaskResult> PanelTaskHandler::handle(PanelDropToHostRequest, Progress) {
    co_return PanelTaskResult::failed(PanelTaskFailure::unsupported(PanelDropToHostRequest::family));
}

asio::awaitable<PanelTaskResult> PanelTaskHandler::handle(PanelDropToFileRequest, Progress) {
    co_return PanelTaskResult::failed(PanelTaskFailure::unsupported(PanelDropToFileRequest::family));
}

} // namespace quillon
