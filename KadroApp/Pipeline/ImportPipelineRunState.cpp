/*
 * Keeps the record of each row through one run: a row goes from pending to running and ends
 * completed, failed or skipped. Starting, completing and failing check the row's present state
 * first, so a repeated or late call does nothing instead of raising an error. This matters because
 * several steps may share a row: the first start time is kept, and an earlier failure outlives a
 * later success. The caller passes in the times, and snapshots are copies in display order.
 */
#include "KadroApp/Pipeline/ImportPipelineRunState.h"

#include <algorithm>

namespace kadro {

namespace {

using State = JobProgress::StepState;

bool isOpen(const JobProgress::Step& step) { return step.state == State::pending || step.state == State::running; }

void close(JobProgress::Step& step, std::string message, Date at) {
    step.state = State::skipped;
    step.message = std::move(message);
    step.items.clear();
    step.endedAt = at;
}

} // namespace

ImportPipeline::RunState::RunState(const std::vector<ImportRow>& rows, Date startedAt)
    : order_(rows), startedAt_(startedAt) {
    for (auto row : rows) {
        auto& step = entries_[row];
        step.id = std::string(enumText(row));
        step.title = std::string(title(row));
        step.detail = std::string(pendingDetail(row));
    }
}

JobProgress::Step* ImportPipeline::RunState::find(ImportRow row) {
    auto found = entries_.find(row);
    return found == entries_.end() ? nullptr : &found->second;
}

void ImportPipeline::RunState::start(ImportRow row, Date at) {
    auto* step = find(row);
    // A second step on the same row finds it running, or already failed, and leaves it as it is.
    if (!step || step->state != State::pending) return;
    step->state = State::running;
    step->startedAt = at;
    step->endedAt.reset();
    step->message.reset();
    step->items.clear();
}

void ImportPipeline::RunState::setDetail(const std::string& text, ImportRow row) {
    if (auto* step = find(row)) step->detail = text;
}

void ImportPipeline::RunState::complete(ImportRow row, Date at) {
    auto* step = find(row);
    // Only a running row can complete, so a row that one of its steps failed stays failed when its
    // last step ends well.
    if (!step || step->state != State::running) return;
    step->state = State::completed;
    step->endedAt = at;
    step->message.reset();
    step->items.clear();
}

void ImportPipeline::RunState::fail(ImportRow row, const std::string& message, std::vector<IssueItem> items,
                                    Date at) {
    auto* step = find(row);
    // The first failure keeps its message and items; a later one on the same row is dropped.
    if (!step || step->state == State::failed) return;
    step->state = State::failed;
    step->message = message;
    step->items = std::move(items);
    // A row can fail before it started, as when the session is refused; start and end are then the
    // same moment.
    if (!step->startedAt) step->startedAt = at;
    step->endedAt = at;
}

void ImportPipeline::RunState::skip(ImportRow after, Date at) {
    auto position = std::find(order_.begin(), order_.end(), after);
    if (position == order_.end()) return;
    for (auto row = std::next(position); row != order_.end(); ++row) {
        auto* step = find(*row);
        if (!step || !isOpen(*step)) continue;
        close(*step, "Skipped — previous step failed", at);
        step->startedAt.reset();
    }
}

void ImportPipeline::RunState::stop(Date at, const std::string& left) {
    for (auto row : order_) {
        auto* step = find(row);
        if (!step || !isOpen(*step)) continue;
        if (step->state == State::pending) {
            close(*step, "Stopped by the user", at);
            continue;
        }
        // Cut short, not done: what it was waiting for is no longer awaited.
        close(*step, "Stopped by the user part-way" + (left.empty() ? "" : ": the session holds " + left), at);
        step->detail.clear();
    }
}

bool ImportPipeline::RunState::isSkipped(ImportRow row) const {
    auto found = entries_.find(row);
    return found != entries_.end() && found->second.state == State::skipped;
}

JobProgress ImportPipeline::RunState::snapshot() const {
    JobProgress out;
    // Walks `order_`, because the map sorts by enum value and not by display order.
    for (auto row : order_)
        if (auto found = entries_.find(row); found != entries_.end()) out.steps.push_back(found->second);
    out.startedAt = startedAt_;
    out.endedAt = endedAt_;
    return out;
}

} // namespace kadro
