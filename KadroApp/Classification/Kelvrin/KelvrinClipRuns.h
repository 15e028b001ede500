#pragma once
// The clips of one audio batch in flight: each runs as a child task on the classifier's strand and
// yields its clip and its classification (nothing when it failed); the batch takes the results in the
// order the children finish. Cancelling the batch while it waits cancels the running children and
// keeps waiting for their (empty) results. Used from the strand only.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Models/Classification/AudioClassificationRequest.h"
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

    // One clip through `classifier`: its classification, or nothing when it failed. Never throws.
    template <class Classifier>
    static asio::awaitable<Result> child(Classifier& classifier, AudioClassificationRequest request) {
        std::optional<MLClassification> found;
        try {
            auto classifying = classifier.classify(request);
            found = co_await std::move(classifying);
        } catch (...) {
        }
        co_return Result{request.clipID, std::move(found)};
    }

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
