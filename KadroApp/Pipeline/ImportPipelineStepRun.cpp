/*
 * Drives one run from the first snapshot to the outcome. The session is checked first, then each
 * step goes through begin, attempt and a judgement of its failure, which lets the run go on, stops
 * it or ends it. Failures travel as std::exception_ptr values between these methods, so that
 * further calls to Pro Tools can be awaited while deciding what they mean. The row records, the
 * step context with its warnings, and the optional journal are shared by all the methods, and the
 * order matters: warnings and row changes must be in place before the final snapshot and the
 * outcome are made.
 */
#include "KadroApp/Pipeline/ImportPipelineStepRun.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/Pipeline/JobJournalFile.h"
#include "KadroApp/Pipeline/JobLeftovers.h"
#include "KadroApp/Pipeline/NameList.h"

#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/WithCancelToken.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/error.hpp>
#include <asio/system_error.hpp>
#include <asio/this_coro.hpp>

#include <algorithm>

namespace kadro {

namespace {

// Tells whether the row must stay open after this step. With four steps on one row at indexes 0 to
// 3, the answer is true for 0, 1 and 2 and false for 3, so the row completes once, after the last
// of them.
bool laterStepShares(const ImportPipeline::Steps& steps, std::size_t index) {
    const auto row = steps[index]->row();
    return std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(index) + 1, steps.end(),
                       [row](const auto& step) { return step->row() == row; });
}

std::string curlyQuoted(const std::string& name) { return "\u201C" + name + "\u201D"; }

std::string curlyQuotedList(const std::vector<std::string>& names) {
    std::vector<std::string> quoted;
    for (const auto& name : names)
        quoted.push_back(curlyQuoted(name));
    return NameList::joined(quoted);
}

// What a job that lost Pro Tools at `steps[index]` left, in the rows' titles: the session cannot be asked,
// so the journal's tracks (when kept) and the steps that ran say it.
std::string lostProToolsWarning(const ImportPipeline::Steps& steps, std::size_t index, const JobJournal* journal) {
    // Titles are collected once each, since steps that share a row share its title: three earlier
    // steps on two rows give two names.
    std::vector<std::string> ran;
    for (std::size_t i = 0; i < index; ++i)
        if (const auto quoted = curlyQuoted(std::string(title(steps[i]->row())));
            std::find(ran.begin(), ran.end(), quoted) == ran.end())
            ran.push_back(quoted);
    const std::string during = "Pro Tools stopped answering during " + curlyQuoted(std::string(title(steps[index]->row())));
    // Needs a journal to be true: without one, nothing is known about the tracks made. A rename by
    // the user counts as a change too.
    const bool madeNone = journal && journal->made.empty() && journal->userRenames.empty();
    if (ran.empty() && (!journal || madeNone)) return during + "; the job ended before it had changed the session";
    if (journal && madeNone) return during + "; the job ended there and had made no track in the session";
    const std::string left = during + "; the job ended there. " +
                             (journal && !journal->made.empty()
                                  ? "It had made " + curlyQuotedList(journal->made) + ", which stay in the session unchecked"
                                  : "What " + NameList::joined(ran) + " made stays in the session, unchecked");
    if (!journal) return left + ": look for the tracks the job added before opening it again";
    return left + ": once Pro Tools answers again, Kadro offers to remove or keep what the job left";
}
std::exception_ptr cancellationError() {
    return std::make_exception_ptr(asio::system_error(asio::error::operation_aborted));
}

// `error` must not be null, as rethrowing a null exception_ptr is undefined; the callers test it
// first.
bool isPartialFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ImportStepError& e) {
        return e.isPartial();
    } catch (...) {
        return false;
    }
}

// Runs the step; once the stop has reached it, its failure is the stop's, whatever the call it cut short
// made of it. What a step cut short says it left undone stays its own.
asio::awaitable<void> runUntilStopped(ProToolsImportStep& step, ImportRunContext& context) {
    // Held in a local because C++ does not allow co_await inside a catch block, and the check for
    // a stop below has to be awaited.
    std::exception_ptr failure;
    try {
        auto running = step.run(context);
        co_await std::move(running);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A partial failure skips the check, so its own message reaches endedByStop, which keeps it
    // for the final warning.
    if (!isPartialFailure(failure)) co_await endIfCancelled();
    std::rethrow_exception(failure);
}

// What a job that ends early leaves in the session; nothing known when the session cannot tell.
asio::awaitable<JobLeftovers> leftoversOf(ImportRunContext& context, const JobJournalFile* journal,
                                          JobLeftovers::Ending ending) {
    std::exception_ptr failure;
    try {
        auto tidying = JobLeftovers::tidy(context, journal ? &journal->journal() : nullptr, ending);
        co_return co_await std::move(tidying);
    } catch (...) {
        failure = std::current_exception();
    }
    // An abort is expected when a run is cut off, so it is not logged as an error. Either way the
    // caller gets an empty result and the run can still finish.
    if (!isAbortFailure(failure))
        Log::ptsl().error("[Import] Could not read what the job left: " + describeFailure(failure));
    co_return JobLeftovers{};
}

// Warns of the temporary names the session still shows; of all of them when it cannot be read.
asio::awaitable<void> warnTemporaryNames(ImportRunContext& context) {
    if (context.temporaryNames.empty()) co_return;
    // Stays without a value when the read fails, which the loop below takes as \"still there\" for
    // each name. With a list, only the temporary names found in it are reported, as \"Tmp 1 to
    // Dialog\" for a track still called Tmp 1.
    std::optional<std::vector<std::string>> names;
    try {
        auto reading = context.session.trackNames(false);
        names = co_await std::move(reading);
    } catch (...) {
    }
    std::string stuck;
    for (const auto& [temporary, original] : context.temporaryNames)
        if (!names || std::find(names->begin(), names->end(), temporary) != names->end())
            stuck += (stuck.empty() ? "" : ", ") + temporary + " to " + original;
    if (!stuck.empty()) context.warn("Some tracks kept a temporary name: rename " + stuck);
}

// The stereo merges a step recorded, each with the halves the step deleted.
void noteMerges(JobJournalFile& journal, const ImportRunContext& context) {
    const auto& j = journal.journal();
    std::vector<std::pair<std::string, std::string>> fresh;
    for (const auto& [base, stereo] : context.mergedStereoNames) {
        // The context lives for the whole run and this is called after each step that lets it go
        // on, so a merge may be seen again. Without this test it would be noted a second time,
        // with the deletions of the wrong step.
        const bool known = std::any_of(j.steps.begin(), j.steps.end(), [&](const JobJournal::Step& s) {
            return std::any_of(s.merged.begin(), s.merged.end(), [&](const auto& m) { return m.into == stereo; });
        });
        if (!known) fresh.emplace_back(base, stereo);
    }
    if (fresh.empty()) return;
    journal.update([&](JobJournal& journal) {
        for (const auto& [base, stereo] : fresh) {
            std::vector<std::string> halves;
            // Takes the halves from the deletions of the latest journal step, so begin() must have
            // opened one: back() on an empty list is undefined. For base \"Dialog\", the deleted
            // \"Dialog.L\" and \"Dialog.R\" are taken and \"Music.L\" is not.
            for (const auto& name : journal.steps.back().deleted)
                if (name.starts_with(base) && name != stereo) halves.push_back(name);
            journal.noteMerge(std::move(halves), stereo);
        }
    });
}

// A failed read does not refuse the job: the names are then absent, which is not the same as an
// empty session.
asio::awaitable<std::optional<std::vector<std::string>>> readTrackNames(ProToolsSessionControlling& session) {
    try {
        co_return co_await session.trackNames(false);
    } catch (...) {
        Log::ptsl().info("[Import] Could not read the session's tracks at the start: " +
                         describeFailure(std::current_exception()));
    }
    co_return std::nullopt;
}

} // namespace

// The context's callback lets a step change its row's detail text and have it shown while it is
// still running. It captures `this`, so the object must stay where it was built; the pipeline and
// the session are held by reference and must outlive the run.
ImportPipeline::StepRun::StepRun(ImportPipeline& pipeline, ImportJob job, ProToolsSessionControlling& session,
                                 Progress progress, JobJournalFile* journal)
    : pipeline_(pipeline), session_(session), progress_(std::move(progress)), journal_(journal),
      state_(pipeline.rows, pipeline.now()),
      context_(
          std::move(job), session,
          [this](ImportRow row, const std::string& text) {
              state_.setDetail(text, row);
              publish();
          },
          pipeline.waitClock) {}

void ImportPipeline::StepRun::publish() {
    if (progress_) progress_(state_.snapshot());
}

asio::awaitable<ImportOutcome> ImportPipeline::StepRun::run() {
    publish();
    // With no rows there are no steps either, so the run ends without a call to Pro Tools.
    if (pipeline_.rows.empty()) {
        state_.end(now());
        publish();
        co_return outcome();
    }
    auto accepting = sessionAccepted();
    // A refusal has already ended the rows and published them in failFirstRow, so close() is not
    // needed on this path.
    if (!co_await std::move(accepting)) co_return outcome();
    After after = After::next;
    for (std::size_t index = 0; index < pipeline_.steps.size() && after == After::next; ++index) {
        auto stepping = step(index);
        after = co_await std::move(stepping);
    }
    // Only a stop needs this pass; a run ended by a failure had its leftovers handled in
    // endAtFailure.
    if (after == After::stopped) {
        auto saying = sayWhatStopLeft();
        co_await std::move(saying);
    }
    auto closing = close();
    co_await std::move(closing);
    co_return outcome();
}

asio::awaitable<bool> ImportPipeline::StepRun::sessionAccepted() {
    // A stop cuts the check short; the run then ends as stopped, refused or not.
    auto verifying = withCancelToken(pipeline_.stopSource_.token(), pipeline_.sessionRefusal(context_.job, session_));
    const auto refusal = co_await std::move(verifying);
    // When stopped, the refusal is ignored and the method goes on to return true. The first call
    // of step() then sees the stop, and the run ends by the same path as a later stop.
    if (refusal && !pipeline_.isStopped()) {
        failFirstRow(*refusal);
        co_return false;
    }
    auto readiness = withCancelToken(pipeline_.stopSource_.token(),
                                     waitUntilReady(session_, pipeline_.healthWaitLimit,
                                                    pipeline_.healthPollInterval, pipeline_.waitClock));
    const bool ready = co_await std::move(readiness);
    if (!ready && !pipeline_.isStopped()) {
        failFirstRow("Pro Tools not responding");
        co_return false;
    }
    // Read before any step runs, and before journalStart, which stores these names in the journal.
    if (ready) context_.trackNamesAtStart = co_await readTrackNames(session_);
    journalStart();
    co_return true;
}

void ImportPipeline::StepRun::failFirstRow(const std::string& reason) {
    const auto& first = pipeline_.rows.front();
    const auto at = now();
    // Fail comes before skip, which touches only the rows after the first one.
    state_.fail(first, reason, {}, at);
    state_.skip(first, at);
    state_.end(now());
    publish();
}

void ImportPipeline::StepRun::journalStart() {
    if (!journal_) return;
    journal_->update([this](JobJournal& j) {
        // Replaces the whole journal but carries over its step count and start time, which are
        // read from the old value before the assignment.
        j = JobJournal::of(context_.job, j.stepCount, context_.trackNamesAtStart, j.started);
    });
}

asio::awaitable<ImportPipeline::StepRun::After> ImportPipeline::StepRun::step(std::size_t index) {
    auto& step = *pipeline_.steps[index];
    const auto row = step.row();
    if (state_.isSkipped(row)) co_return After::next;
    // This is the one place where the shouldStop callback counts. After the attempt only stop() is
    // looked at, so a request through the callback lets the running step finish and be judged as
    // usual.
    if (pipeline_.stopAsked()) {
        Log::ptsl().info("[Import] Stopped by the user before " + step.name());
        co_return After::stopped;
    }
    begin(index);
    // The count marks where this step's warnings begin. If it is 2 here and 3 after the attempt,
    // the step warned, and unlessLost can cut the list back to 2.
    const auto warnedBefore = context_.warningDetails.size();
    auto attempting = attempt(step);
    auto failure = co_await std::move(attempting);
    // Comes before the failure is judged, so that a stop is not reported as a failed import or
    // followed by a probe of Pro Tools.
    if (pipeline_.isStopped()) {
        endedByStop(index, failure);
        co_return After::stopped;
    }
    auto probing = unlessLost(step, failure, warnedBefore);
    failure = co_await std::move(probing);
    if (failure && stopsImport(step, failure)) {
        auto ending = endAtFailure(index, failure);
        co_await std::move(ending);
        co_return After::ended;
    }
    if (failure) noteFailure(step, failure);
    // Does nothing if noteFailure marked the row as failed. After a failure that was only logged
    // the row is still running, so it completes here.
    if (!laterStepShares(pipeline_.steps, index)) state_.complete(row, now());
    publish();
    // Must run before the next step begins, while the journal's latest step is still the one that
    // made the deletions.
    if (journal_) noteMerges(*journal_, context_);
    co_return After::next;
}

void ImportPipeline::StepRun::begin(std::size_t index) {
    const auto row = pipeline_.steps[index]->row();
    state_.start(row, now());
    context_.currentRow = row;
    publish();
    if (!journal_) return;
    const auto& rows = pipeline_.rows;
    // Counts from 1: the third row gives index 2 and number 3. Steps that share a row get the same
    // number, and the row is certain to be found because the pipeline demands that rows and steps
    // match.
    const auto number = std::find(rows.begin(), rows.end(), row) - rows.begin() + 1;
    journal_->update([&](JobJournal& j) { j.beginStep(std::string(title(row)), number); });
}

asio::awaitable<std::exception_ptr> ImportPipeline::StepRun::attempt(ProToolsImportStep& step) {
    // Covers a cancellation of the surrounding coroutine that did not come through stop(): the
    // step is not started.
    if (isCancelled(co_await asio::this_coro::cancellation_state)) co_return cancellationError();
    std::exception_ptr failure;
    try {
        // A stop cancels the step as it runs.
        auto running = withCancelToken(pipeline_.stopSource_.token(), cooperative(runUntilStopped(step, context_)));
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    // Null means the step ran through; exceptions from the step do not leave this method.
    co_return failure;
}

void ImportPipeline::StepRun::endedByStop(std::size_t index, std::exception_ptr failure) {
    const auto& step = *pipeline_.steps[index];
    // What the step cut short left undone is said with the stop; a failure of its own came before
    // the stop reached it.
    if (failure && isPartialFailure(failure)) {
        // Kept until sayWhatStopLeft, which adds it to the warning about the stop.
        cutShort_ = message(failure);
        Log::ptsl().info("[Import] " + step.name() + " cut short by the stop: " + cutShort_);
    } else if (failure && !isAbortFailure(failure)) {
        Log::ptsl().error("[Import] " + step.name() + " failed as the job stopped: " + message(failure));
    }
    // A step that ended before the stop reached it is done.
    if (!failure && !laterStepShares(pipeline_.steps, index)) state_.complete(step.row(), now());
    Log::ptsl().info("[Import] Stopped by the user during " + step.name());
}

// A step that failed, or that warned, may have lost Pro Tools (a step counting its items' failures hides
// the wire's): asked, one that does not answer ends the job as lost, and what the step said of it stays
// in the log.
asio::awaitable<std::exception_ptr> ImportPipeline::StepRun::unlessLost(const ProToolsImportStep& step,
                                                                       std::exception_ptr failure,
                                                                       std::size_t warnedBefore) {
    const bool warned = context_.warningDetails.size() > warnedBefore;
    // A failure already known as a loss or an abort needs no probe, and a step that ended without
    // failure or new warnings is not questioned.
    const bool mayBeLost = failure ? !lostProTools(failure) && !isAbortFailure(failure) : warned;
    if (!mayBeLost) co_return failure;
    // A limit of zero divided by the interval gives 0, which is raised to one probe, so this asks
    // once and does not pause.
    auto probing = waitUntilReady(session_, Duration::zero(), pipeline_.healthPollInterval, pipeline_.waitClock);
    if (co_await std::move(probing)) co_return failure;
    Log::ptsl().error("[Import] " + step.name() + (failure ? " failed" : " warned") + " and Pro Tools does not answer" +
                      (failure ? ": " + message(failure) : ""));
    context_.warningDetails.resize(warnedBefore);
    // The new error takes the place of the step's own, so that stopsImport ends the run whatever
    // the step's policy is.
    co_return std::make_exception_ptr(norvi::protools::PTSLError::connectionFailed(
        failure ? message(failure) : "no answer after the step's warnings"));
}

bool ImportPipeline::StepRun::stopsImport(const ProToolsImportStep& step, std::exception_ptr failure) {
    // An abort or a loss ends the run under any policy. A partial failure does not, even for a
    // step whose policy is to stop the import; the policy decides for the rest.
    return isAbortFailure(failure) || lostProTools(failure) ||
           (!isPartialFailure(failure) && step.failurePolicy() == ImportFailurePolicy::stopsImport);
}

asio::awaitable<void> ImportPipeline::StepRun::endAtFailure(std::size_t index, std::exception_ptr failure) {
    const auto& step = *pipeline_.steps[index];
    const auto text = message(failure);
    Log::ptsl().error("[Import] " + step.name() + " failed, import stopped: " + text);
    const auto at = now();
    // If an earlier step already failed this row, that first message stays and this one is found
    // in the log only.
    state_.fail(step.row(), text, items(failure), at);
    state_.skip(step.row(), at);
    publish();
    if (lostProTools(failure)) {
        // What the job left cannot be read now: the journal stays, to be offered once Pro Tools answers.
        if (journal_) {
            journal_->update([](JobJournal& j) { j.lostProTools = true; });
            // The journal is normally removed when the run ends; this keeps it for later.
            journal_->keep();
        }
        context_.warn(lostProToolsWarning(pipeline_.steps, index, journal_ ? &journal_->journal() : nullptr));
    } else if (!isAbortFailure(failure)) {
        auto tidying = leftoversOf(context_, journal_, JobLeftovers::Ending::failed);
        (co_await std::move(tidying)).warn(context_, "The job ended at this failure");
    }
}

void ImportPipeline::StepRun::noteFailure(const ProToolsImportStep& step, std::exception_ptr failure) {
    const auto text = message(failure);
    // A partial failure is shown on the row even for a log-only step, because work was left
    // undone.
    if (step.failurePolicy() == ImportFailurePolicy::logsOnly && !isPartialFailure(failure)) {
        Log::ptsl().error("[Import] " + step.name() + " failed (log only): " + text);
        return;
    }
    Log::ptsl().error("[Import] " + step.name() + " failed: " + text);
    state_.fail(step.row(), text, items(failure), now());
}

asio::awaitable<void> ImportPipeline::StepRun::sayWhatStopLeft() {
    auto tidying = leftoversOf(context_, journal_, JobLeftovers::Ending::stopped);
    // Awaited before the rows are closed, as the text of what was kept becomes part of the running
    // row's message. The new rows are published by close().
    const auto left = co_await std::move(tidying);
    state_.stop(now(), left.keptText());
    left.warn(context_, "Stopped by the user", cutShort_);
}

asio::awaitable<void> ImportPipeline::StepRun::close() {
    // Comes before the end time and the outcome, so its warning is included. After a loss of Pro
    // Tools the read fails and each temporary name is listed.
    auto checking = warnTemporaryNames(context_);
    co_await std::move(checking);
    state_.end(now());
    publish();
}

ImportOutcome ImportPipeline::StepRun::outcome() {
    // Nothing changes the rows after the last publish, so this snapshot equals the last one sent.
    // The log counts rows, not steps: 5 of 6 rows completed gives \"5/6\".
    auto snapshot = state_.snapshot();
    Log::ptsl().info("[Import] " + std::string(enumText(context_.job.kind)) + " finished: " +
                     std::to_string(snapshot.completedCount()) + "/" + std::to_string(pipeline_.rows.size()) +
                     " steps completed");
    return ImportOutcome{std::move(snapshot), context_.warningDetails};
}

} // namespace kadro
