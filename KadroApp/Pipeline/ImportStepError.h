#pragma once
// The import pipeline's error: what a step throws to set its row's message and detail lines, and
// whether the job goes on; or a job refused because another one runs.
#include "KadroShared/Core/Utils/CodedError.h"
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <string>
#include <vector>

namespace kadro {

enum class ImportStepFailure {
    failed,
    partlyDone, // part of the work is done: the row fails but the job goes on
    busy,       // the job runner was running another job
};

// The payload is the row's detail lines; the text is its message.
class ImportStepError : public CodedError<ImportStepFailure, std::vector<IssueItem>> {
public:
    explicit ImportStepError(const std::string& message, bool isPartial = false,
                             std::vector<IssueItem> items = {})
        : CodedError(isPartial ? Case::partlyDone : Case::failed, std::move(items), message) {}

    static ImportStepError busy() { return ImportStepError(Case::busy, "busy"); }

    std::string message() const { return what(); }
    bool isPartial() const { return kind() == Case::partlyDone; }
    const std::vector<IssueItem>& items() const { return payload(); }

private:
    using CodedError::CodedError;
};

} // namespace kadro
