#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroApp/Pipeline/SessionDataImport.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeText.h"

#include <cmath>

namespace kadro {

SessionTimecodeLabels::SessionTimecodeLabels(std::optional<FrameRate> source,
                                             std::optional<FrameRate> session)
    : source_(source), session_(session) {}

asio::awaitable<SessionTimecodeLabels> SessionTimecodeLabels::read(ProToolsSessionControlling& session,
                                                                   std::optional<FrameRate> source) {
    std::optional<FrameRate> rate;
    try {
        auto reading = session.sessionTimecodeRate();
        rate = MultiAAFPlacementCheck::sessionFrameRate(co_await std::move(reading));
    } catch (const std::exception&) {
        // the labels stay on the AAF's clock
    }
    co_return SessionTimecodeLabels(source, rate);
}

asio::awaitable<std::optional<std::string>> SessionTimecodeLabels::startLanding(ProToolsSessionControlling& session,
                                                                               const SessionData& with) {
    if (auto mapped = SessionDataImport::mappedStart(with)) co_return mapped;
    if (with.timecodeMapping != SessionData::TimecodeMapping::maintainRelative) co_return std::nullopt;
    std::string start;
    try {
        auto reading = session.sessionReport();
        start = norvi::protools::SessionTextParser::parse(co_await std::move(reading)).sessionStartTimecode;
    } catch (const std::exception&) {
        if (isAbortFailure(std::current_exception())) throw;
    }
    if (start.empty()) co_return std::nullopt;
    co_return start;
}

std::optional<FrameRate> SessionTimecodeLabels::labelClock() const {
    return session_ ? session_ : source_;
}

std::int64_t SessionTimecodeLabels::numbering() const {
    const auto clock = labelClock();
    return clock ? clock->nominal : 1;
}

bool SessionTimecodeLabels::dropsFrames() const {
    const auto clock = labelClock();
    return clock && clock->dropFrame;
}

std::optional<std::int64_t> SessionTimecodeLabels::frames(const std::string& sessionLabel) const {
    auto text = sessionLabel;
    if (const auto last = text.find_last_of(":;"); last != std::string::npos)
        text[last] = dropsFrames() ? ';' : ':';
    return Timecode::frames(text, numbering());
}

std::string SessionTimecodeLabels::written(const std::string& sessionLabel) const {
    const auto at = frames(sessionLabel);
    return at ? Timecode::label(*at, numbering(), dropsFrames()) : sessionLabel;
}

std::string SessionTimecodeLabels::landing(const std::string& aafStart, std::int64_t samples,
                                           std::int64_t sampleRate,
                                           const std::optional<std::string>& mappedStart) const {
    if (!mappedStart) {
        if (samples == 0) return label(aafStart);
        const auto at =
            source_ ? Timecode::label(samples, sampleRate, source_->value(), aafStart) : std::nullopt;
        return at ? label(*at) : aafStart;
    }
    const auto start = frames(*mappedStart);
    const auto clock = labelClock();
    if (!start || sampleRate <= 0 || !clock) return *mappedStart;
    const auto after = TimecodeClock::frameNearestTo(samples, sampleRate, *clock);
    return Timecode::label(*start + after, numbering(), dropsFrames());
}

std::string SessionTimecodeLabels::label(const std::string& sourceLabel) const {
    if (!session_ || !source_) return sourceLabel;
    const auto sourceFrames = Timecode::frames(sourceLabel, source_->nominal);
    if (!sourceFrames) return sourceLabel;
    const bool drop = dropsFrames();
    auto sourceClock = *source_;
    sourceClock.dropFrame = drop; // the label's own separator tells whether it is written so already
    if (sourceClock.sameClock(*session_) && drop == TimecodeText::saysDropFrame(sourceLabel)) return sourceLabel;
    return Timecode::label(TimecodeClock::framesOnClock(*sourceFrames, *source_, *session_),
                           session_->nominal, drop);
}

} // namespace kadro
