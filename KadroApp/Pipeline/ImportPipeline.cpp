#include "KadroApp/Pipeline/ImportPipeline.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/ImportPipelineRunState.h"
#include "KadroApp/Pipeline/JobJournalFile.h"
#include "KadroApp/Pipeline/JobLeftovers.h"
#include "KadroApp/Pipeline/JournalingSession.h"
#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"

#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Async/WithCancelToken.h"
#include "KadroApp/AAF/AAFSessionReadingError.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/error.hpp>
#include <asio/system_error.hpp>
#include <asio/this_coro.hpp>

#include <algorithm>
#include <limits>
#include <set>
#include <stdexcept>

namespace kadro {

namespace {

void checkRows(const std::vector<ImportRow>& rows, const ImportPipeline::Steps& steps) {
    const std::set<ImportRow> listed(rows.begin(), rows.end());
    if (listed.size() != rows.size()) throw std::invalid_argument("pipeline rows repeat a row");
    std::set<ImportRow> used;
    for (const auto& step : steps) {
        if (!step) throw std::invalid_argument("pipeline step is null");
        used.insert(step->row());
    }
    if (used != listed) throw std::invalid_argument("pipeline rows differ from the rows of its steps");
}

bool laterStepShares(const ImportPipeline::Steps& steps, std::size_t index) {
    const auto row = steps[index]->row();
    return std::any_of(steps.begin() + static_cast<std::ptrdiff_t>(index) + 1, steps.end(),
                       [row](const auto& step) { return step->row() == row; });
}

std::string ptslMessage(const norvi::protools::PTSLExtensionError& error) {
    switch (error.kind()) {
    case norvi::protools::PTSLExtensionError::Kind::timedOut:
        return "Pro Tools did not answer (" + error.command() + ")";
    case norvi::protools::PTSLExtensionError::Kind::commandFailed:
        return error.detail();
    case norvi::protools::PTSLExtensionError::Kind::malformedResponse:
        return "Pro Tools sent an unreadable answer (" + error.command() + ")";
    case norvi::protools::PTSLExtensionError::Kind::notConnected:
        return "Pro Tools is not connected";
    }
    return error.what();
}

// Pro Tools went away: its scripting connection failed, or it stopped answering calls.
bool lostProTools(std::exception_ptr error) {
    using norvi::protools::PTSLError;
    try {
        std::rethrow_exception(error);
    } catch (const PTSLError& e) {
        return e.kind() == PTSLError::Kind::connectionFailed || e.kind() == PTSLError::Kind::timeout ||
               e.kind() == PTSLError::Kind::notConnected;
    } catch (const norvi::protools::PTSLExtensionError& e) {
        return e.kind() == norvi::protools::PTSLExtensionError::Kind::notConnected;
    } catch (...) {
        return false;
    }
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
    std::vector<std::string> ran;
    for (std::size_t i = 0; i < index; ++i)
        if (const auto quoted = curlyQuoted(std::string(title(steps[i]->row())));
            std::find(ran.begin(), ran.end(), quoted) == ran.end())
            ran.push_back(quoted);
    const std::string during = "Pro Tools stopped answering during " + curlyQuoted(std::string(title(steps[index]->row())));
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

// Whether the session answers ready; a failed check counts as not ready.
asio::awaitable<bool> readyOrFalse(ProToolsSessionControlling& session) {
    try {
        co_return co_await session.isReady();
    } catch (...) {
        co_return false;
    }
}

std::exception_ptr cancellationError() {
    return std::make_exception_ptr(asio::system_error(asio::error::operation_aborted));
}

} // namespace

ImportPipeline::ImportPipeline(std::vector<ImportRow> rows, Steps steps, Duration healthWait,
                               Duration healthPollInterval, DateSource clock,
                               std::shared_ptr<Clock> waitClock)
    : rows(std::move(rows)), steps(std::move(steps)), clock(std::move(clock)), healthWaitLimit(healthWait),
      healthPollInterval(healthPollInterval), waitClock(std::move(waitClock)), hold_(this->waitClock) {
    checkRows(this->rows, this->steps);
}

Date ImportPipeline::now() const { return clock ? clock() : Date::now(); }

std::string ImportPipeline::message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ImportStepError& e) {
        return e.message();
    } catch (const norvi::protools::PTSLExtensionError& e) {
        return ptslMessage(e);
    } catch (const ProToolsUIAutomationError& e) {
        return e.message();
    } catch (const ProToolsSessionError& e) {
        return e.message();
    } catch (const AAFSessionReadingError& e) {
        return e.userMessage();
    } catch (...) {
        if (lostProTools(error)) return "Pro Tools stopped answering";
        if (isAbortFailure(error)) return "Cancelled";
        return describeFailure(error);
    }
}

std::vector<IssueItem> ImportPipeline::items(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ImportStepError& e) {
        return e.items();
    } catch (const ProToolsSessionError& e) {
        return e.items();
    } catch (...) {
        return {};
    }
}

asio::awaitable<bool> ImportPipeline::waitUntilReady(ProToolsSessionControlling& session, Duration within,
                                                     Duration pollEvery, std::shared_ptr<Clock> clock) {
    if (pollEvery <= Duration::zero()) throw std::invalid_argument("readiness poll interval must be positive");
    // As many checks as whole intervals fit in `within` (at least one), the first at once.
    const auto attempts = std::max<std::int64_t>(1, within / pollEvery);
    const ConditionWait wait{pollEvery * (attempts - 1), pollEvery, std::move(clock)};
    co_return co_await wait.until([&session] { return readyOrFalse(session); });
}

asio::awaitable<std::optional<std::string>> ImportPipeline::sessionRefusal(const ImportJob& job,
                                                                           ProToolsSessionControlling& session) {
    if (!job.targetSession) co_return std::nullopt;
    std::optional<ProToolsSessionIdentity> open;
    std::exception_ptr failure;
    try {
        auto reading = session.currentSession();
        open = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isAbortFailure(failure) && isStopped()) {
        Log::ptsl().info("[Import] Stopped during the check of the host session");
        co_return std::nullopt;
    }
    if (failure) {
        const auto text = message(failure);
        Log::ptsl().error("[Import] Could not verify the host session: " + text);
        co_return "Could not read the Pro Tools session: " + text;
    }
    if (!open) co_return "No session is open in Pro Tools";
    if (open->isSameSession(*job.targetSession)) co_return std::nullopt;
    co_return "The session open in Pro Tools (\u201C" + open->name + "\u201D) isn\u2019t the one this import was "
              "prepared for (\u201C" + job.targetSession->name + "\u201D)";
}

asio::awaitable<ImportOutcome> ImportPipeline::run(ImportJob job, ProToolsSessionControlling& session,
                                                   Progress progress) {
    if (!journalFolder) {
        auto steps = runSteps(std::move(job), session, std::move(progress), nullptr);
        co_return co_await cooperative(std::move(steps));
    }
    // A run that never returns (the process killed) leaves its journal behind, as does one that lost Pro Tools.
    JobJournalFile journal(JobJournal::of(job, static_cast<std::int64_t>(rows.size()), std::nullopt, now()),
                           *journalFolder);
    JournalingSession journaled(session, journal, job.templateTrackNames);
    journaled.holdWith(hold_);
    auto running = runSteps(std::move(job), journaled, std::move(progress), &journal);
    auto outcome = co_await cooperative(std::move(running));
    if (!journal.isKept()) journal.discard();
    co_return outcome;
}

} // namespace kadro

namespace kadro {

namespace {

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
    std::exception_ptr failure;
    try {
        auto running = step.run(context);
        co_await std::move(running);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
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
    if (!isAbortFailure(failure))
        Log::ptsl().error("[Import] Could not read what the job left: " + describeFailure(failure));
    co_return JobLeftovers{};
}

// Warns of the temporary names the session still shows; of all of them when it cannot be read.
asio::awaitable<void> warnTemporaryNames(ImportRunContext& context) {
    if (context.temporaryNames.empty()) co_return;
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
        const bool known = std::any_of(j.steps.begin(), j.steps.end(), [&](const JobJournal::Step& s) {
            return std::any_of(s.merged.begin(), s.merged.end(), [&](const auto& m) { return m.into == stereo; });
        });
        if (!known) fresh.emplace_back(base, stereo);
    }
    if (fresh.empty()) return;
    journal.update([&](JobJournal& journal) {
        for (const auto& [base, stereo] : fresh) {
            std::vector<std::string> halves;
            for (const auto& name : journal.steps.back().deleted)
                if (name.starts_with(base) && name != stereo) halves.push_back(name);
            journal.noteMerge(std::move(halves), stereo);
        }
    });
}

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

asio::awaitable<ImportOutcome> ImportPipeline::runSteps(ImportJob job, ProToolsSessionControlling& session,
                                                        Progress progress, JobJournalFile* journal) {
    RunState state(rows, now());
    auto publish = [&] {
        if (progress) progress(state.snapshot());
    };
    publish();
    ImportRunContext context(
        std::move(job), session,
        [&](ImportRow row, const std::string& text) {
            state.setDetail(text, row);
            publish();
        },
        waitClock);

    auto finish = [&] {
        auto snapshot = state.snapshot();
        Log::ptsl().info("[Import] " + std::string(enumText(context.job.kind)) + " finished: " +
                         std::to_string(snapshot.completedCount()) + "/" + std::to_string(rows.size()) +
                         " steps completed");
        return ImportOutcome{std::move(snapshot), context.warningDetails};
    };
    auto failFirstRow = [&](const std::string& reason) {
        const auto at = now();
        state.fail(rows.front(), reason, {}, at);
        state.skip(rows.front(), at);
        state.end(now());
        publish();
    };

    if (rows.empty()) {
        state.end(now());
        publish();
        co_return finish();
    }
    // A stop cuts the check short; the run then ends as stopped, refused or not.
    auto verifying = withCancelToken(stopSource_.token(), sessionRefusal(context.job, session));
    const auto refusal = co_await std::move(verifying);
    if (refusal && !isStopped()) {
        failFirstRow(*refusal);
        co_return finish();
    }
    auto readiness = withCancelToken(stopSource_.token(),
                                     waitUntilReady(session, healthWaitLimit, healthPollInterval, waitClock));
    const bool ready = co_await std::move(readiness);
    if (!ready && !isStopped()) {
        failFirstRow("Pro Tools not responding");
        co_return finish();
    }
    if (ready) context.trackNamesAtStart = co_await readTrackNames(session);
    if (journal)
        journal->update([&](JobJournal& j) {
            j = JobJournal::of(context.job, j.stepCount, context.trackNamesAtStart, j.started);
        });

    bool stopped = false;
    std::string cutShort;
    for (std::size_t index = 0; index < steps.size(); ++index) {
        auto& step = *steps[index];
        const auto row = step.row();
        if (state.isSkipped(row)) continue;
        if (stopAsked()) {
            Log::ptsl().info("[Import] Stopped by the user before " + step.name());
            stopped = true;
            break;
        }
        state.start(row, now());
        context.currentRow = row;
        publish();
        if (journal) {
            const auto number = std::find(rows.begin(), rows.end(), row) - rows.begin() + 1;
            journal->update([&](JobJournal& j) { j.beginStep(std::string(title(row)), number); });
        }

        std::exception_ptr failure;
        const auto warnedBefore = context.warningDetails.size();
        const bool cancelled = isCancelled(co_await asio::this_coro::cancellation_state);
        if (cancelled) {
            failure = cancellationError();
        } else {
            try {
                // A stop cancels the step as it runs.
                auto running =
                    withCancelToken(stopSource_.token(), cooperative(runUntilStopped(step, context)));
                co_await std::move(running);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (isStopped()) {
            // What the step cut short left undone is said with the stop; a failure of its own came before
            // the stop reached it.
            if (failure && isPartialFailure(failure)) {
                cutShort = message(failure);
                Log::ptsl().info("[Import] " + step.name() + " cut short by the stop: " + cutShort);
            } else if (failure && !isAbortFailure(failure)) {
                Log::ptsl().error("[Import] " + step.name() + " failed as the job stopped: " + message(failure));
            }
            // A step that ended before the stop reached it is done.
            if (!failure && !laterStepShares(steps, index)) state.complete(row, now());
            Log::ptsl().info("[Import] Stopped by the user during " + step.name());
            stopped = true;
            break;
        }
        // A step that failed, or that warned, may have lost Pro Tools (a step counting its items' failures hides
        // the wire's): asked, one that does not answer ends the job as lost, and what the step said of it stays
        // in the log.
        const bool warned = context.warningDetails.size() > warnedBefore;
        if ((failure && !lostProTools(failure) && !isAbortFailure(failure)) || (!failure && warned)) {
            auto probing = waitUntilReady(session, Duration::zero(), healthPollInterval, waitClock);
            if (!co_await std::move(probing)) {
                Log::ptsl().error("[Import] " + step.name() + (failure ? " failed" : " warned") +
                                  " and Pro Tools does not answer" + (failure ? ": " + message(failure) : ""));
                failure = std::make_exception_ptr(norvi::protools::PTSLError::connectionFailed(
                    failure ? message(failure) : "no answer after the step's warnings"));
                context.warningDetails.resize(warnedBefore);
            }
        }
        if (failure) {
            const auto text = message(failure);
            const bool stops = isAbortFailure(failure) || lostProTools(failure) ||
                               (!isPartialFailure(failure) && step.failurePolicy() == ImportFailurePolicy::stopsImport);
            if (stops) {
                Log::ptsl().error("[Import] " + step.name() + " failed, import stopped: " + text);
                const auto at = now();
                state.fail(row, text, items(failure), at);
                state.skip(row, at);
                publish();
                if (lostProTools(failure)) {
                    // What the job left cannot be read now: the journal stays, to be offered once Pro Tools answers.
                    if (journal) {
                        journal->update([](JobJournal& j) { j.lostProTools = true; });
                        journal->keep();
                    }
                    context.warn(lostProToolsWarning(steps, index, journal ? &journal->journal() : nullptr));
                } else if (!isAbortFailure(failure)) {
                    auto tidying = leftoversOf(context, journal, JobLeftovers::Ending::failed);
                    (co_await std::move(tidying)).warn(context, "The job ended at this failure");
                }
                auto checking = warnTemporaryNames(context);
                co_await std::move(checking);
                state.end(now());
                publish();
                co_return finish();
            }
            if (step.failurePolicy() == ImportFailurePolicy::logsOnly && !isPartialFailure(failure)) {
                Log::ptsl().error("[Import] " + step.name() + " failed (log only): " + text);
            } else {
                Log::ptsl().error("[Import] " + step.name() + " failed: " + text);
                state.fail(row, text, items(failure), now());
            }
        }
        if (!laterStepShares(steps, index)) state.complete(row, now());
        publish();
        if (journal) noteMerges(*journal, context);
    }
    if (stopped) {
        auto tidying = leftoversOf(context, journal, JobLeftovers::Ending::stopped);
        const auto left = co_await std::move(tidying);
        state.stop(now(), left.keptText());
        left.warn(context, "Stopped by the user", cutShort);
    }
    auto checking = warnTemporaryNames(context);
    co_await std::move(checking);
    state.end(now());
    publish();
    co_return finish();
}

} // namespace kadro
