/*
 * Runs the analysis of one AAF, several AAFs or a Pro Tools session and holds the state that views
 * read. start() spawns run() on the main executor, and run() chooses the routine for the kind of
 * source. classify(), finish() and fail() are the shared steps: they move the phase on, and test
 * isCancelled_ before they report an outcome. Texts, status and report are derived from the stored
 * state on each call, and the setters announce a change before they make it.
 */
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Kadro2PanelUI/Views/Analysis/AnalysisRateNotice.h"

#include "KadroShared/Core/Async/AsyncQueue.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "Morvane/Checks/AAFCheckRun.h"

#include <asio/post.hpp>

#include <numeric>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using Kind = AnalysisPhase::Kind;

std::optional<std::int64_t> analysisFileSize(const AnalysisSource& source) {
    if (const auto* aaf = std::get_if<AnalysisSource::AAF>(&source.value)) {
        std::error_code ec;
        // The error_code overload does not throw, so constructing an analysis of a file that is
        // gone succeeds; fileLine() then leaves the size out.
        const auto size = fs::file_size(aaf->url, ec);
        if (ec) return std::nullopt;
        return static_cast<std::int64_t>(size);
    }
    // The sum takes the type of its start value, so std::int64_t(0) keeps totals beyond 2 GB from
    // overflowing an int.
    if (const auto* plan = std::get_if<MultiAAFArrangePlan>(&source.value))
        return std::accumulate(plan->entries.begin(), plan->entries.end(), std::int64_t(0),
                               [](std::int64_t sum, const MultiAAFArrangeEntry& e) { return sum + e.metadata.sizeBytes; });
    return std::nullopt;
}

// One page per entry, in the plan's order, which is the index updatePage() expects. Other sources
// get no list at all, and status() takes its presence as the sign of a multi-AAF run.
std::optional<std::vector<SessionAnalysisPage>> analysisPages(const AnalysisSource& source) {
    const auto* plan = std::get_if<MultiAAFArrangePlan>(&source.value);
    if (!plan) return std::nullopt;
    std::vector<SessionAnalysisPage> pages;
    for (const auto& entry : plan->entries) pages.push_back({entry.name, std::nullopt, std::nullopt, false});
    return pages;
}

// "Analyzing 7/120"; with `widest` the total in both places.
std::optional<std::string> analysisClassificationStatus(const AnalysisPhase& phase, bool widest) {
    if (phase.kind != Kind::classifying) return std::nullopt;
    const auto& p = phase.progress;
    // Before clips are counted both variants give the same text, so no "0/0" appears.
    if (p.stage != ClassificationProgress::Stage::classifyingClips || p.total < 1) return "Starting...";
    return "Analyzing " + std::to_string(widest ? p.total : p.done) + "/" + std::to_string(p.total);
}

} // namespace

// File size and pages are read from source_, as the parameter has been moved from. Members are
// initialised in the order of their declaration, so source_ must stay declared before fileSize_
// and pages_.
SessionAnalysis::SessionAnalysis(AnalysisSource source, Services services)
    : source_(std::move(source)), services_(std::move(services)), fileSize_(analysisFileSize(source_)),
      pages_(analysisPages(source_)) {}

SessionAnalysis::~SessionAnalysis() = default;

// Does nothing while runTask_ is set. The coroutine receives a shared pointer, which keeps the
// analysis alive until the run ends; the object must therefore be owned by a shared_ptr, or
// shared_from_this() throws.
void SessionAnalysis::start() {
    if (runTask_) return;
    runTask_ = spawn(MainExecutor::get(), run(shared_from_this()), "[Analysis] run");
}

void SessionAnalysis::cancel() {
    // Set before the tasks are cancelled, so that code they wake already sees the flag.
    isCancelled_ = true;
    if (runTask_) runTask_->cancel();
    checks_.cancel();
}

// Takes `self` by value: the coroutine frame then holds the owner across each co_await. A new kind
// of source needs a branch of its own, because the final std::get throws for anything but a Pro
// Tools session.
asio::awaitable<void> SessionAnalysis::run(std::shared_ptr<SessionAnalysis> self) {
    self->setPhase(AnalysisPhase::reading());
    if (const auto* aaf = std::get_if<AnalysisSource::AAF>(&self->source_.value))
        co_await self->runAAF(aaf->url);
    else if (const auto* plan = std::get_if<MultiAAFArrangePlan>(&self->source_.value))
        co_await self->runMultiAAF(*plan);
    else
        co_await self->runProToolsSession(std::get<ZedizoveSource>(self->source_.value));
}

// MARK: - Derived values

bool SessionAnalysis::isMultiAAF() const { return std::holds_alternative<MultiAAFArrangePlan>(source_.value); }

bool SessionAnalysis::isRunning() const {
    return phase_.kind == Kind::reading || phase_.kind == Kind::extracting || phase_.kind == Kind::classifying;
}

// A single source may be continued with while its clips are still being classified; several AAFs
// have to wait for the end. A failed run can be continued too.
bool SessionAnalysis::canContinue() const {
    return phase_.kind == Kind::failed || phase_.kind == Kind::finished ||
           (phase_.kind == Kind::classifying && !isMultiAAF());
}

std::optional<fs::path> SessionAnalysis::aafURL() const {
    if (const auto* aaf = std::get_if<AnalysisSource::AAF>(&source_.value)) return aaf->url;
    return std::nullopt;
}

// For several AAFs the paths come from the manifest, so the list is empty until that is set. It is
// also empty for a Pro Tools session.
std::vector<std::string> SessionAnalysis::aafPaths() const {
    if (auto url = aafURL()) return {url->string()};
    std::vector<std::string> out;
    if (isMultiAAF() && multiAAFManifest_)
        for (const auto& entry : multiAAFManifest_->entries) out.push_back(entry.path);
    return out;
}

std::optional<std::string> SessionAnalysis::title() const {
    if (aafURL()) return info_ ? info_->info.name : std::nullopt;
    if (const auto* plan = std::get_if<MultiAAFArrangePlan>(&source_.value))
        return "Multi-AAF (" + countText(plan->entries.size(), "file", "files") + ")";
    if (sessionSummary_) return sessionSummary_->name;
    return std::nullopt;
}

std::string SessionAnalysis::placeholderTitle() const {
    if (isFailed()) {
        // Nothing is being read any more: the subject is the file that failed.
        if (auto url = aafURL()) return url->filename().string();
        if (const auto* session = std::get_if<ZedizoveSource>(&source_.value))
            if (const auto* file = std::get_if<ZedizoveSource::SessionFile>(&session->value))
                return file->url.filename().string();
        return "Current Pro Tools session";
    }
    return source_.isProToolsSession() ? "Reading session\u2026" : "Reading AAF file\u2026";
}

std::string SessionAnalysis::label(AnalysisStep of) const {
    switch (of) {
    case AnalysisStep::reading:
        if (isMultiAAF()) return "Reading AAF files";
        return source_.isProToolsSession() ? "Reading session" : "Reading AAF file";
    case AnalysisStep::extracting: return source_.isProToolsSession() ? "Preparing audio" : "Extracting audio";
    case AnalysisStep::classifying: return "Classifying clips";
    }
    return {};
}

// The first text that applies wins: a waiting line, then the file in progress, then the source
// itself with its size if known.
std::string SessionAnalysis::fileLine() const {
    if (waitingLine_) return *waitingLine_;
    if (fileProgress_) {
        const bool classifying = phase_.kind == Kind::classifying ||
                                 (phase_.kind == Kind::failed && phase_.failedStep == AnalysisStep::classifying);
        // The index counts from 0: index 6 of 120 reads "Analyzing 7/120: " and the name.
        return std::string(classifying ? "Classifying" : "Analyzing") + " " + std::to_string(fileProgress_->index + 1) +
               "/" + std::to_string(fileProgress_->count) + ": " + fileProgress_->name;
    }
    std::string name;
    if (auto url = aafURL()) {
        name = url->filename().string();
    } else if (const auto* plan = std::get_if<MultiAAFArrangePlan>(&source_.value)) {
        name = countText(plan->entries.size(), "AAF", "AAFs");
    } else {
        const auto& session = std::get<ZedizoveSource>(source_.value);
        if (const auto* file = std::get_if<ZedizoveSource::SessionFile>(&session.value))
            name = file->url.filename().string();
        else
            name = sessionSummary_ ? sessionSummary_->name + ".ptx" : "Current Pro Tools session";
    }
    if (fileSize_) name += " \u00b7 " + morvane::AAFCheckRun::byteCountText(*fileSize_);
    return name;
}

std::optional<std::string> SessionAnalysis::backgroundStatus() const { return analysisClassificationStatus(phase_, false); }
std::optional<std::string> SessionAnalysis::backgroundStatusWidest() const { return analysisClassificationStatus(phase_, true); }

std::optional<AAFCheckVerdict> SessionAnalysis::verdict() const {
    if (!check_) return std::nullopt;
    return AAFCheckVerdict(*check_);
}

std::optional<std::vector<AnalysisInfoRows::Row>> SessionAnalysis::infoRows() const {
    if (aafURL()) return info_ ? std::optional(AnalysisInfoRows::rows(*info_)) : std::nullopt;
    if (isMultiAAF()) return std::nullopt;
    return sessionSummary_ ? std::optional(AnalysisInfoRows::rows(*sessionSummary_)) : std::nullopt;
}

void SessionAnalysis::noteExtraction(const morvane::AAFSessionPayload& payload, const std::optional<std::string>& file) {
    objectWillChange();
    extraction_.note(payload, file);
}

// For several AAFs the pages read so far are passed on, with the clock even if it is still empty.
// A single AAF needs both its info and the clock, since both are dereferenced.
std::optional<std::string> SessionAnalysis::rateNotice() const {
    if (isMultiAAF()) {
        if (!pages_) return std::nullopt;
        std::vector<std::pair<std::string, morvane::AAFSessionPayload>> read;
        for (const auto& page : *pages_)
            if (page.info) read.emplace_back(page.name, *page.info);
        return AnalysisRateNotice::ofAAFs(read, sessionClock_);
    }
    if (!aafURL() || !info_ || !sessionClock_) return std::nullopt;
    return AnalysisRateNotice::of(*info_, *sessionClock_, services_.sessionData());
}

std::optional<std::string> SessionAnalysis::beforeStartNotice() const {
    if (isMultiAAF() || !aafURL() || !info_ || !sessionClock_) return std::nullopt;
    return AnalysisRateNotice::beforeStart(*info_, *sessionClock_, services_.sessionData());
}

AnalysisStatus SessionAnalysis::status() const {
    // finish() sets the flag before its delay, so the phase is tested as well; otherwise the pill
    // would change ahead of the rest. It comes before the checks, whose result could still read
    // "Ready to import".
    if (holdsNothingToImport_ && phase_.kind == Kind::finished) return AnalysisStatus::nothingToImport();
    if (pages_) {
        std::vector<AnalysisStatus::Page> pages;
        // A page without a check passes an empty verdict, which counts neither as a warning nor as
        // a failure.
        for (const auto& page : *pages_)
            pages.push_back({page.isCheckDone, page.check ? std::optional(AAFCheckVerdict(*page.check)) : std::nullopt});
        return AnalysisStatus::of(isFailed(), pages, phase_.kind == Kind::finished);
    }
    const auto status = AnalysisStatus::of(isFailed(), infoRows().has_value(), verdict());
    return isFromAAF() ? status : status.organizing();
}

// Empty until the check of a single AAF is there. `at` is the caller's time, and an unknown
// duration is reported as 0 seconds.
std::optional<AAFCheckReport> SessionAnalysis::checkReport(std::chrono::system_clock::time_point at) const {
    const auto url = aafURL();
    if (!url || !check_) return std::nullopt;
    AAFCheckReport report(*check_, url->filename().string(), checkSeconds_.value_or(0), at, QTimeZone::systemTimeZone());
    report.folder = url->parent_path();
    return report;
}

// MARK: - Published state

void SessionAnalysis::setPhase(AnalysisPhase phase) {
    // Announced before the assignment, so a listener that reads the phase inside the notification
    // still gets the old one.
    objectWillChange();
    phase_ = std::move(phase);
}

void SessionAnalysis::setWaitingLine(std::optional<std::string> line) {
    // An unchanged line is not announced, which spares listeners a needless refresh.
    if (waitingLine_ == line) return;
    objectWillChange();
    waitingLine_ = std::move(line);
}

void SessionAnalysis::setOtherJobNotice(std::optional<std::string> notice) {
    if (otherJobNotice_ == notice) return;
    objectWillChange();
    otherJobNotice_ = std::move(notice);
}

void SessionAnalysis::setFileProgress(std::optional<FileProgress> progress) {
    objectWillChange();
    fileProgress_ = std::move(progress);
}

void SessionAnalysis::setSkippedFiles(std::vector<std::string> names) {
    objectWillChange();
    skippedFiles_ = std::move(names);
}

// Ignored without pages or with an index past the end. `change` edits the page in place after the
// announcement and should not keep the reference.
void SessionAnalysis::updatePage(std::size_t index, const std::function<void(SessionAnalysisPage&)>& change) {
    if (!pages_ || index >= pages_->size()) return;
    objectWillChange();
    change((*pages_)[index]);
}

void SessionAnalysis::load(const Project& original, const Project& edited, std::optional<MultiAAFManifest> trackBlocks) {
    services_.projectManager->load(original, edited, std::move(trackBlocks));
}

// MARK: - Shared steps

void SessionAnalysis::startClockRead() {
    if (!services_.openSessionClock) return;
    // The lambda captures nothing and gets its state as parameters, because parameters are moved
    // into the coroutine frame while captures would be gone once this function returns and the
    // lambda is destroyed.
    const auto read = [](std::weak_ptr<SessionAnalysis> weak,
                         std::function<asio::awaitable<std::optional<OpenSessionClock>>()> reading)
        -> asio::awaitable<void> {
        std::optional<OpenSessionClock> clock;
        try {
            auto awaiting = reading();
            clock = co_await std::move(awaiting);
        } catch (const std::exception& e) {
            // A failed read does not fail the analysis: it is logged and sessionClock_ stays as it
            // was.
            Log::general().info(std::string("[Analysis] The session's timecode could not be read: ") +
                                e.what());
        }
        // The weak pointer lets the analysis go while the clock is being read, so it is locked and
        // tested again after the wait.
        auto self = weak.lock();
        if (!self || self->isCancelled_ || !clock) co_return;
        self->objectWillChange();
        self->sessionClock_ = std::move(clock);
    };
    // Kept in checks_ so that cancel() reaches this task as well.
    checks_.keep(spawn(MainExecutor::get(), read(weak_from_this(), services_.openSessionClock),
                       "[Analysis] session clock"));
}

// Runs the classifier while a second task turns its progress into phases. Returns no project if
// the classifier failed or the run was cancelled.
asio::awaitable<std::optional<Project>> SessionAnalysis::classify(Project project) {
    setPhase(AnalysisPhase::classifying(ClassificationProgress::pairingTracks()));
    // The listener holds a reference to this queue, so it must outlive the listener; the join
    // below sees to that.
    AsyncQueue<ClassificationProgress> stream;
    const auto feed = stream.producer();
    TaskGroup listener(MainExecutor::get());
    listener.spawn(
        [](std::weak_ptr<SessionAnalysis> weak, AsyncQueue<ClassificationProgress>& values) -> asio::awaitable<void> {
            while (true) {
                auto value = co_await values.next();
                // An empty value marks the end of the queue, after feed.finish().
                if (!value) co_return;
                auto self = weak.lock();
                // Progress that arrives late must not overwrite a failure or revive a cancelled
                // run.
                if (self && !self->isCancelled_ && self->phase_.kind == Kind::classifying)
                    self->setPhase(AnalysisPhase::classifying(*value));
            }
        }(weak_from_this(), stream),
        "[Analysis] classification progress");
    // The callback just pushes; the phase itself is changed by the listener on the main executor.
    auto classifying = services_.classifier->classify(std::move(project), services_.settings(),
                                                      [feed](const ClassificationProgress& p) { feed.push(p); });
    auto result = co_await std::move(classifying);
    // Must come before join(): without it the listener would wait for another value and the join
    // would not return. After the join no progress can follow the outcome.
    feed.finish();
    co_await listener.join();
    // May come before the cancel test, since fail() ignores a cancelled run itself.
    if (result.failure) {
        fail(AnalysisStep::classifying, *result.failure, nullptr);
        co_return std::nullopt;
    }
    if (isCancelled_) co_return std::nullopt;
    co_return std::move(result.project);
}

// Playback stops before load() replaces the project. The phase turns to finished only after the
// swap delay, and not at all if the run was cancelled during it.
asio::awaitable<void> SessionAnalysis::finish(Project original, Project classified, std::string name,
                                              std::optional<MultiAAFManifest> trackBlocks) {
    services_.stopPlayback();
    load(original, classified, std::move(trackBlocks));
    holdsNothingToImport_ = isFromAAF() && !classified.holdsAudioClips();
    Log::general().info("[Analysis] " + name + ": " + std::to_string(classified.tracks.size()) + " tracks, " +
                        std::to_string(classified.clips.size()) + " clips");
    co_await services_.clock->sleep(services_.swapDelay);
    if (!isCancelled_) setPhase(AnalysisPhase::finished());
}

// `message` is what the phase carries on; the log gets the description of `error` where there is
// one, and the message otherwise.
void SessionAnalysis::fail(AnalysisStep step, std::string message, std::exception_ptr error) {
    if (isCancelled_) return;
    Log::general().error(std::string("[Analysis] ") + AnalysisPhase::caseName(step) +
                         " failed: " + (error ? describeFailure(error) : message));
    // One announcement covers the four changes below. Clearing the waiting line and file progress
    // makes fileLine() fall back to the name of the source.
    objectWillChange();
    waitingLine_.reset();
    otherJobNotice_.reset();
    fileProgress_.reset();
    phase_ = AnalysisPhase::failed(step, std::move(message));
}

} // namespace kadro
