/*
 * Compares the place of the AAF's earliest clip with the session's start and throws when the clip
 * lies before it. The tests on the job come first, so the session is asked for its rate and text
 * only when the timecode is kept absolute and there is a clip to place. A clock that cannot be
 * read lets the job go on.
 */
#include "KadroApp/Pipeline/Steps/FirstClipCheckStep.h"

#include "KadroApp/Pipeline/FirstClipPlacement.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

namespace kadro {

namespace {

struct SessionClock {
    FrameRate rate;
    std::string start;
};

asio::awaitable<std::optional<SessionClock>> readClock(ProToolsSessionControlling& session) {
    std::exception_ptr failure;
    try {
        auto readingRate = session.sessionTimecodeRate();
        const auto rate = MultiAAFPlacementCheck::sessionFrameRate(co_await std::move(readingRate));
        auto readingText = session.sessionReport();
        const auto start = norvi::protools::SessionTextParser::parse(co_await std::move(readingText)).sessionStartTimecode;
        if (rate && !start.empty()) co_return SessionClock{*rate, start};
    } catch (...) {
        failure = std::current_exception();
    }
    // A cancellation has to stop the job, so it is thrown on. Other failures end like a missing
    // rate or an empty start: one log line and no clock.
    if (failure && isAbortFailure(failure)) std::rethrow_exception(failure);
    Log::ptsl().info("[Import] The session's clock could not be read: the first clip's place is not checked");
    co_return std::nullopt;
}

} // namespace

asio::awaitable<void> FirstClipCheckStep::run(ImportRunContext& context) {
    const auto& job = context.job;
    if (job.sessionData.timecodeMapping != SessionData::TimecodeMapping::maintainAbsolute) co_return;
    // The host imports every track of the AAF, the ones removed in the panel too.
    const auto first = FirstClipPlacement::earliestClip(job.original);
    if (!first) co_return;
    auto reading = readClock(context.session);
    const auto clock = co_await std::move(reading);
    if (!clock) co_return;
    const auto& project = job.original;
    const FirstClipPlacement::AAFStart aaf{project.startTimecode, project.rate(), project.sampleRate, *first};
    const auto offset = FirstClipPlacement::fromSessionStart(aaf, clock->rate, clock->start);
    // Only a negative offset lies before the session's start: 0 lands exactly on it and passes,
    // while -48 throws and is handed to the message as 48. Without an offset there is nothing to
    // compare, so the job goes on.
    if (!offset || *offset >= 0) co_return;
    const auto label = Timecode::label(*first, project.sampleRate, project.frameRate, project.startTimecode)
                           .value_or(project.startTimecode);
    const auto start = SessionTimecodeLabels(project.rate(), clock->rate).written(clock->start);
    throw ImportStepError(FirstClipPlacement::refusal(label, -*offset, start));
}

} // namespace kadro
