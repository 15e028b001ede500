#pragma once
// The error a step throws to set its row's message and detail lines, and whether the job goes on.
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <exception>
#include <string>
#include <vector>

namespace kadro {

class ImportStepError : public std::exception {
public:
    ImportStepError(std::string message, bool isPartial = false, std::vector<IssueItem> items = {})
        : message(std::move(message)), isPartial(isPartial), items(std::move(items)) {}

    const char* what() const noexcept override { return message.c_str(); }

    std::string message;
    bool isPartial = false; // part of the work is done: the row fails but the job goes on
    std::vector<IssueItem> items;

    bool operator==(const ImportStepError& other) const {
        return message == other.message && isPartial == other.isPartial && items == other.items;
    }
};

} // namespace kadro
