#pragma once
// A snapshot of one import run: its steps in order with their states, texts and times.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct JobProgress {
    enum class StepState { pending, running, completed, failed, skipped };

    struct Step {
        std::string id;
        std::string title;
        std::string detail;
        StepState state = StepState::pending;
        std::optional<std::string> message; // outcome of a failed or skipped step
        std::vector<IssueItem> items;
        std::optional<Date> startedAt;
        std::optional<Date> endedAt;

        bool operator==(const Step&) const = default;
    };

    std::vector<Step> steps;
    std::optional<Date> startedAt;
    std::optional<Date> endedAt;

    // Steps whose state is completed.
    std::int64_t completedCount() const;
    // Whether any step failed.
    bool hasErrors() const;

    bool operator==(const JobProgress&) const = default;
};

template <> struct EnumTexts<JobProgress::StepState> {
    static constexpr auto table = textTable<JobProgress::StepState>({
        {JobProgress::StepState::pending, "pending"},
        {JobProgress::StepState::running, "running"},
        {JobProgress::StepState::completed, "completed"},
        {JobProgress::StepState::failed, "failed"},
        {JobProgress::StepState::skipped, "skipped"},
    });
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobProgress::Step>& r);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, JobProgress>& r);

} // namespace kadro
