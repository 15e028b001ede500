#pragma once
// The rows of one pipeline run: their records, their display order and the run's times.
#include "KadroApp/Pipeline/ImportPipeline.h"

#include <map>

namespace kadro {

class ImportPipeline::RunState {
public:
    RunState(const std::vector<ImportRow>& rows, Date startedAt);

    void start(ImportRow row, Date at);
    void setDetail(const std::string& text, ImportRow row);
    void complete(ImportRow row, Date at);
    void fail(ImportRow row, const std::string& message, std::vector<IssueItem> items, Date at);
    // Every pending or running row after `row` becomes skipped.
    void skip(ImportRow after, Date at);
    // Every pending or running row becomes skipped, a running one with a note of the stop part-way and of
    // `left` (what the session holds from the job, when known) in place of its detail; start times are kept.
    void stop(Date at, const std::string& left = {});
    void end(Date at) { endedAt_ = at; }

    bool isSkipped(ImportRow row) const;
    JobProgress snapshot() const;

private:
    JobProgress::Step* find(ImportRow row);

    std::map<ImportRow, JobProgress::Step> entries_;
    std::vector<ImportRow> order_;
    Date startedAt_;
    std::optional<Date> endedAt_;
};

} // namespace kadro
