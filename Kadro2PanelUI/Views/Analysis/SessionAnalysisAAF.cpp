// The run of one AAF: a quick read for the facts, the first timeline and the check, then the read
// with audio extraction, classification and the hand-off to the project manager.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"

#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {
namespace {

// The daemon's refusal, which names the cause and what to do; none without one.
std::optional<std::string> refusalText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const quillon::QuillonWireError& e) {
        if (const auto& frame = e.errorFrame(); frame && frame->code() == "operationFailed" && !frame->message().empty())
            return frame->message();
    } catch (...) {
    }
    return std::nullopt;
}

std::string readFailureMessage(std::exception_ptr error) {
    const std::string headline = "Couldn't read this AAF file.";
    if (const auto refusal = refusalText(error)) return headline + " " + *refusal;
    return headline + " Try re-exporting it from your editor.";
}

// A folder that takes no audio is named in the user's words; anything else keeps the advice.
std::string extractFailureMessage(std::exception_ptr error) {
    const auto refusal = refusalText(error);
    if (refusal && refusal->starts_with("The audio cannot be extracted")) return *refusal;
    return "Couldn't extract audio from this AAF. Some media may be offline.";
}

} // namespace

asio::awaitable<void> SessionAnalysis::runAAF(std::filesystem::path url) {
    const auto name = url.filename().string();
    Log::general().info("[Analysis] " + name + ": reading");
    morvane::AAFSessionPayload first;
    try {
        first = co_await services_.reader->session(url);
    } catch (const std::exception&) {
        fail(AnalysisStep::reading, readFailureMessage(std::current_exception()), std::current_exception());
        co_return;
    }
    if (isCancelled_) co_return;
    objectWillChange();
    info_ = first;
    startClockRead();
    const auto unextracted = AAFSessionMapper::project(first);
    load(unextracted, unextracted);
    checks_.start(url, first, [weak = weak_from_this()](std::optional<morvane::AAFCheckResult> result, double seconds) {
        auto self = weak.lock();
        if (!self) return;
        self->objectWillChange();
        self->checkSeconds_ = seconds;
        if (result && self->info_) result = AnalysisInfoRows::inReadingOf(std::move(*result), AnalysisInfoRows::rows(*self->info_));
        self->check_ = std::move(result);
    });
    setPhase(AnalysisPhase::extracting());

    morvane::AAFSessionPayload extracted;
    try {
        extracted = co_await services_.reader->extractSession(url);
    } catch (const std::exception&) {
        fail(AnalysisStep::extracting, extractFailureMessage(std::current_exception()), std::current_exception());
        co_return;
    }
    // Noted even when cancelled meanwhile: the audio extracted for the panel is let go of all the same.
    noteExtraction(extracted, std::nullopt);
    if (isCancelled_) co_return;
    const auto project = AAFSessionMapper::project(extracted);
    load(project, project);

    auto classified = co_await classify(project);
    if (!classified) co_return;
    // The recent list counts what the AAF brings as audio: its video and timecode tracks aside.
    const auto audioTracks = std::count_if(classified->tracks.begin(), classified->tracks.end(),
                                           [](const Track& t) { return t.mediaType == MediaType::audio; });
    services_.onAAFClassified(url, static_cast<std::int64_t>(audioTracks));
    co_await finish(project, std::move(*classified), name, std::nullopt);
}

} // namespace kadro
