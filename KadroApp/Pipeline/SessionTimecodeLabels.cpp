#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroApp/Pipeline/SessionDataImport.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeCount.h"

#include <cmath>

namespace kadro {

namespace {

// A rate within 0.01 of n × 1000/1001 runs at exactly that; any other stays as given.
long double exactRate(double rate) {
    const auto nominal = static_cast<long double>(Timecode::nearest(rate));
    const auto pulled = nominal * 1000 / 1001;
    return std::fabs(static_cast<long double>(rate) - pulled) < 0.01L ? pulled : static_cast<long double>(rate);
}

std::int64_t wholeRate(double rate) { return std::max<std::int64_t>(Timecode::nearest(rate), 1); }

} // namespace

SessionTimecodeLabels::SessionTimecodeLabels(double sourceRate,
                                             std::optional<MultiAAFPlacementCheck::FrameRate> session)
    : sourceRate_(sourceRate), session_(session) {
    if (session_ && !(std::isfinite(session_->fps) && session_->fps >= 1)) session_.reset();
}

asio::awaitable<SessionTimecodeLabels> SessionTimecodeLabels::read(ProToolsSessionControlling& session,
                                                                   double sourceRate) {
    std::optional<MultiAAFPlacementCheck::FrameRate> rate;
    try {
        auto reading = session.sessionTimecodeRate();
        rate = MultiAAFPlacementCheck::sessionFrameRate(co_await std::move(reading));
    } catch (const std::exception&) {
        // the labels stay on the AAF's clock
    }
    co_return SessionTimecodeLabels(sourceRate, rate);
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

std::int64_t SessionTimecodeLabels::numbering() const {
    return wholeRate(session_ ? session_->fps : sourceRate_);
}

bool SessionTimecodeLabels::dropsFrames() const {
    return session_ && session_->dropFrame && TimecodeCount::droppedPerMinute(wholeRate(session_->fps)) > 0;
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
        const auto at = Timecode::label(samples, sampleRate, sourceRate_, aafStart);
        return at ? label(*at) : aafStart;
    }
    const auto start = frames(*mappedStart);
    if (!start || sampleRate <= 0) return *mappedStart;
    const auto rate = exactRate(session_ ? session_->fps : sourceRate_);
    const auto after = std::llround(static_cast<long double>(samples) / sampleRate * rate);
    return Timecode::label(*start + after, numbering(), dropsFrames());
}

std::string SessionTimecodeLabels::label(const std::string& sourceLabel) const {
    if (!session_ || !std::isfinite(sourceRate_) || sourceRate_ < 1) return sourceLabel;
    const auto sourceFrames = Timecode::frames(sourceLabel, wholeRate(sourceRate_));
    if (!sourceFrames) return sourceLabel;
    const auto from = exactRate(sourceRate_), to = exactRate(session_->fps);
    const auto sessionNumbering = wholeRate(session_->fps);
    const bool drop = dropsFrames();
    if (from == to && drop == Timecode::saysDropFrame(sourceLabel)) return sourceLabel;
    const auto frames = std::llround(static_cast<long double>(*sourceFrames) / from * to);
    return Timecode::label(frames, sessionNumbering, drop);
}

} // namespace kadro
