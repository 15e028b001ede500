#pragma once
// One run of a pipeline's steps: the check of the session first, then the steps in order, each of
// which may end the run (a stop, a failure that stops the import, Pro Tools lost), then what the run
// leaves said and its outcome made.
#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/ImportPipelineRunState.h"
#include "KadroApp/Pipeline/ImportRunContext.h"

#include <cstddef>
#include <exception>
#include <string>

namespace kadro {

class ImportPipeline::StepRun {
public:
    StepRun(ImportPipeline& pipeline, ImportJob job, ProToolsSessionControlling& session, Progress progress,
            JobJournalFile* journal);
    StepRun(const StepRun&) = delete;
    StepRun& operator=(const StepRun&) = delete;

    asio::awaitable<ImportOutcome> run();

private:
    // How a step leaves the run.
    enum class After { next, stopped, ended };

    void publish();
    Date now() const { return pipeline_.now(); }

    // Whether the open session is the job's and answers; when not, the first row fails and the run ends.
    asio::awaitable<bool> sessionAccepted();
    void failFirstRow(const std::string& reason);
    void journalStart();

    asio::awaitable<After> step(std::size_t index);
    void begin(std::size_t index);
    // The step's failure, none when it ran through.
    asio::awaitable<std::exception_ptr> attempt(ProToolsImportStep& step);
    // The stop reached the step (or came as it ended).
    void endedByStop(std::size_t index, std::exception_ptr failure);
    // The failure, or Pro Tools lost in its place when a step that may hide it is followed by no answer.
    asio::awaitable<std::exception_ptr> unlessLost(const ProToolsImportStep& step, std::exception_ptr failure,
                                                   std::size_t warnedBefore);
    static bool stopsImport(const ProToolsImportStep& step, std::exception_ptr failure);
    asio::awaitable<void> endAtFailure(std::size_t index, std::exception_ptr failure);
    void noteFailure(const ProToolsImportStep& step, std::exception_ptr failure);

    asio::awaitable<void> sayWhatStopLeft();
    asio::awaitable<void> close();
    ImportOutcome outcome();

    ImportPipeline& pipeline_;
    ProToolsSessionControlling& session_;
    Progress progress_;
    JobJournalFile* journal_;
    RunState state_;
    ImportRunContext context_;
    std::string cutShort_; // what a step the stop cut short left undone
};

} // namespace kadro
