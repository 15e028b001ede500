#pragma once
// Classifies a whole project; the classification pipeline implements it.
#include "KadroShared/Models/Classification/ClassificationProgress.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <asio/awaitable.hpp>

#include <functional>

namespace kadro {

class ProjectClassifying {
public:
    // May be kept beyond the call and called from any thread.
    using Progress = std::function<void(const ClassificationProgress&)>;

    virtual ~ProjectClassifying() = default;
    // Never fails: every condition ends in a result.
    virtual asio::awaitable<ClassificationResult> classify(Project project, ImportSettings settings,
                                                           Progress progress) = 0;
};

} // namespace kadro
