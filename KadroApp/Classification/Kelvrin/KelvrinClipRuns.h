#pragma once
// The clips of one audio batch in flight: each runs as a child task on the classifier's strand and
// yields its clip and its classification (nothing when it failed); the batch takes the results in the
// order the children finish. Cancelling the batch while it waits cancels the running children and
// keeps waiting for their (empty) results. Used from the strand only.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Models/Classification/MLClassification.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"

#include <asio/awaitable.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>

namespace kadro {

class KelvrinClipRuns {
public:
    using Result = std::pair<EntityID<Clip>, std::optional<MLClassification>>;

    explicit KelvrinClipRuns(Strand strand);
    ~KelvrinClipRuns();
    KelvrinClipRuns(const KelvrinClipRuns&) = delete;
    KelvrinClipRuns& operator=(const KelvrinClipRuns&) = delete;

    // Starts `child`, which must not throw.
    void start(asio::awaitable<Result> child);
    // Children started whose results were not taken yet.
    std::size_t outstanding() const { return outstanding_; }
    // The next result; only while children are outstanding.
    asio::awaitable<Result> next();

private:
    struct State;
    Strand strand_;
    std::shared_ptr<State> state_;
    std::size_t outstanding_ = 0;
};

} // namespace kadro
