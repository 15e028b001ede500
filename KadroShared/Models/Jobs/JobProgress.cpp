#include "KadroShared/Models/Jobs/JobProgress.h"

#include <algorithm>

namespace kadro {

std::int64_t JobProgress::completedCount() const {
    return std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.state == StepState::completed; });
}

bool JobProgress::hasErrors() const {
    return std::any_of(steps.begin(), steps.end(), [](const Step& s) { return s.state == StepState::failed; });
}

void encodeFields(KeyedEncoder& e, const JobProgress::Step& s) {
    e("id", s.id);
    e("title", s.title);
    e("detail", s.detail);
    e("state", s.state);
    e.optional("message", s.message);
    e("items", s.items);
    e.optional("startedAt", s.startedAt);
    e.optional("endedAt", s.endedAt);
}

void decodeFields(const KeyedDecoder& d, JobProgress::Step& s) {
    s.id = d.required<std::string>("id");
    s.title = d.required<std::string>("title");
    s.detail = d.required<std::string>("detail");
    s.state = d.required<JobProgress::StepState>("state");
    s.message = d.optional<std::string>("message");
    s.items = d.required<std::vector<IssueItem>>("items");
    s.startedAt = d.optional<Date>("startedAt");
    s.endedAt = d.optional<Date>("endedAt");
}

void encodeFields(KeyedEncoder& e, const JobProgress& p) {
    e("steps", p.steps);
    e.optional("startedAt", p.startedAt);
    e.optional("endedAt", p.endedAt);
}

void decodeFields(const KeyedDecoder& d, JobProgress& p) {
    p.steps = d.required<std::vector<JobProgress::Step>>("steps");
    p.startedAt = d.optional<Date>("startedAt");
    p.endedAt = d.optional<Date>("endedAt");
}

} // namespace kadro
