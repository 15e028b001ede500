/*
 * Runs an import job's steps against a session, with a journal on disk when a journal folder is
 * set. The constructor refuses rows and steps that do not match, so a pipeline that exists is
 * consistent. A run goes through runSteps, which hands the job to a StepRun; with a journal, the
 * session is first wrapped so that the steps' calls pass through the journaling layer. The
 * remaining functions turn exceptions into text and issue items, wait for the session to become
 * ready, and check that the open session is the one the job was prepared for.
 */
#include "KadroApp/Pipeline/ImportPipeline.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/ImportPipelineStepRun.h"
#include "KadroApp/Pipeline/JobJournalFile.h"
#include "KadroApp/Pipeline/JournalingSession.h"
#include "KadroApp/Pipeline/ImportStepError.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"

#include "NorviProToolsKit/Errors/PTSLError.h"
#include "NorviProToolsKit/Errors/PTSLExtensionError.h"

#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroApp/AAF/AAFSessionReadingError.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace kadro {

namespace {

// Rows must be free of duplicates and name exactly the rows the steps use. Order does not matter
// and several steps may share a row: rows A, B with steps on B, A, A pass, while rows A, B with
// steps on A alone throw.
void checkRows(const std::vector<ImportRow>& rows, const ImportPipeline::Steps& steps) {
    const std::set<ImportRow> listed(rows.begin(), rows.end());
    // The set drops duplicates, so a smaller size means that a row was repeated.
    if (listed.size() != rows.size()) throw std::invalid_argument("pipeline rows repeat a row");
    std::set<ImportRow> used;
    for (const auto& step : steps) {
        if (!step) throw std::invalid_argument("pipeline step is null");
        used.insert(step->row());
    }
    if (used != listed) throw std::invalid_argument("pipeline rows differ from the rows of its steps");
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
    // Reached only for a kind the switch does not name.
    return error.what();
}

// Whether the session answers ready; a failed check counts as not ready.
asio::awaitable<bool> readyOrFalse(ProToolsSessionControlling& session) {
    try {
        co_return co_await session.isReady();
    } catch (...) {
        co_return false;
    }
}

} // namespace

// Members are initialised in the order the class declares them, not the order written here. As
// hold_ reads this->waitClock, waitClock has to be declared before it.
ImportPipeline::ImportPipeline(std::vector<ImportRow> rows, Steps steps, Duration healthWait,
                               Duration healthPollInterval, DateSource clock,
                               std::shared_ptr<Clock> waitClock)
    : rows(std::move(rows)), steps(std::move(steps)), clock(std::move(clock)), healthWaitLimit(healthWait),
      healthPollInterval(healthPollInterval), waitClock(std::move(waitClock)), hold_(this->waitClock) {
    // The parameters of the same names were moved from above, so the check has to go through
    // this-> to see the real rows and steps.
    checkRows(this->rows, this->steps);
}

Date ImportPipeline::now() const { return clock ? clock() : Date::now(); }

// Pro Tools went away: its scripting connection failed, or it stopped answering calls.
bool ImportPipeline::lostProTools(std::exception_ptr error) {
    using norvi::protools::PTSLError;
    // Rethrowing is how the stored exception's type is found. The pointer must not be null, since
    // rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const PTSLError& e) {
        return e.kind() == PTSLError::Kind::connectionFailed || e.kind() == PTSLError::Kind::timeout ||
               e.kind() == PTSLError::Kind::notConnected;
    } catch (const norvi::protools::PTSLExtensionError& e) {
        // Of the extension errors only notConnected counts as lost; a timedOut one does not.
        return e.kind() == norvi::protools::PTSLExtensionError::Kind::notConnected;
    } catch (...) {
        return false;
    }
}


// Errors that carry their own wording are tried first. An extension error is therefore worded by
// ptslMessage even when it means a lost connection, and the general sentence about Pro Tools is
// left for the plain PTSLError kinds.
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

// Only two error types carry items; any other failure gives an empty list.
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
    // The division below needs a positive interval. Since this is a coroutine, the exception
    // reaches the caller when it awaits the result, not at the call.
    if (pollEvery <= Duration::zero()) throw std::invalid_argument("readiness poll interval must be positive");
    // As many checks as whole intervals fit in `within` (at least one), the first at once.
    const auto attempts = std::max<std::int64_t>(1, within / pollEvery);
    // The first check comes at time zero, so the span is one interval shorter than the number of
    // checks. Within 10 s, polling every 3 s, gives 3 checks over 6 s: at 0, 3 and 6 s. A `within`
    // shorter than one interval gives a single check and no waiting.
    const ConditionWait wait{pollEvery * (attempts - 1), pollEvery, std::move(clock)};
    co_return co_await wait.until([&session] { return readyOrFalse(session); });
}

// Returns the reason to refuse the import, or none. None does not prove a match: it is also the
// answer when the job names no target session and when the run was stopped during the check.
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
    // Both conditions are needed. An abort without a stop of this pipeline is treated as a failed
    // reading and refuses the import with the text "Could not read the Pro Tools session:
    // Cancelled".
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
    // The identity decides, not the name; the names serve only the message below.
    if (open->isSameSession(*job.targetSession)) co_return std::nullopt;
    co_return "The session open in Pro Tools (\u201C" + open->name + "\u201D) isn\u2019t the one this import was "
              "prepared for (\u201C" + job.targetSession->name + "\u201D)";
}

asio::awaitable<ImportOutcome> ImportPipeline::run(ImportJob job, ProToolsSessionControlling& session,
                                                   Progress progress) {
    if (!journalFolder) {
        // Without a journal folder the steps work on the caller's session directly and get a null
        // journal.
        auto steps = runSteps(std::move(job), session, std::move(progress), nullptr);
        co_return co_await cooperative(std::move(steps));
    }
    // A run that never returns (the process killed) leaves its journal behind, as does one that lost Pro Tools.
    JobJournalFile journal(JobJournal::of(job, static_cast<std::int64_t>(rows.size()), std::nullopt, now()),
                           *journalFolder);
    // The steps hold references to both the journal and this wrapper, so the two must stay in this
    // coroutine's frame until the run has been awaited. Both also read the job, which is why it is
    // moved away only afterwards.
    JournalingSession journaled(session, journal, job.templateTrackNames);
    journaled.holdWith(hold_);
    auto running = runSteps(std::move(job), journaled, std::move(progress), &journal);
    auto outcome = co_await cooperative(std::move(running));
    // An exception from the steps skips this line, so the journal is not discarded here in that
    // case.
    if (!journal.isKept()) journal.discard();
    co_return outcome;
}

asio::awaitable<ImportOutcome> ImportPipeline::runSteps(ImportJob job, ProToolsSessionControlling& session,
                                                        Progress progress, JobJournalFile* journal) {
    // The run lives in this frame while its own coroutine is awaited, so returning that awaitable
    // without awaiting it would leave it with a destroyed object.
    StepRun run(*this, std::move(job), session, std::move(progress), journal);
    auto running = run.run();
    co_return co_await std::move(running);
}

} // namespace kadro
