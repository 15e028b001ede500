#pragma once
// Test-only: a pipeline step whose work the test gives as a function; it records that it ran.
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ProToolsImportStep.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kadro::testing {

class ScriptedStep : public ProToolsImportStep {
public:
    using Body = std::function<asio::awaitable<void>(ImportRunContext&)>;
    using Action = std::function<void(ImportRunContext&)>;

    // A body that does `action` and is done.
    static Body doing(Action action) {
        return [action = std::move(action)](ImportRunContext& context) { return act(action, context); };
    }

    ScriptedStep(std::string name, ImportRow row, ImportFailurePolicy policy, Body body,
                 std::shared_ptr<std::vector<std::string>> ran)
        : name_(std::move(name)), row_(row), policy_(policy), body_(std::move(body)), ran_(std::move(ran)) {}

    std::string name() const override { return name_; }
    ImportRow row() const override { return row_; }
    ImportFailurePolicy failurePolicy() const override { return policy_; }
    asio::awaitable<void> run(ImportRunContext& context) override {
        ran_->push_back(name_);
        if (!body_) co_return;
        // A copy in this frame: the work's closure lives as long as the work, whatever becomes of the step.
        const Body body = body_;
        auto work = body(context);
        co_await std::move(work);
    }

private:
    static asio::awaitable<void> act(Action action, ImportRunContext& context) {
        action(context);
        co_return;
    }

    std::string name_;
    ImportRow row_;
    ImportFailurePolicy policy_;
    Body body_;
    std::shared_ptr<std::vector<std::string>> ran_;
};

} // namespace kadro::testing
