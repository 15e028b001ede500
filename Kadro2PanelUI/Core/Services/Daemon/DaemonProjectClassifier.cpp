#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProjectClassifier.h"

#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Models/Panel/PanelClassification.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>
#include <atomic>
#include <system_error>

namespace kadro {

namespace {

std::exception_ptr classificationCancelled() {
    return std::make_exception_ptr(std::system_error(asio::error::operation_aborted));
}

// Decodes each progress detail as a stage; a detail of another shape is skipped.
KadroPanelClient::ProgressHandler stagesTo(ProjectClassifying::Progress progress) {
    // The coroutine takes the handler as a parameter: its frame holds a copy, whatever the closure's life.
    auto passing = [](ProjectClassifying::Progress progress, quillon::PanelProgress report) -> asio::awaitable<void> {
        std::optional<ClassificationProgress> stage;
        try {
            stage = quillon::PanelCodec::decode<ClassificationProgress>(report.detail);
        } catch (const std::exception&) {
            co_return;
        }
        if (progress) progress(*stage);
    };
    return [passing, progress = std::move(progress)](quillon::PanelProgress report) {
        return passing(progress, std::move(report));
    };
}

asio::awaitable<void> cancelRun(std::shared_ptr<KadroPanelClient> client, Uuid id) {
    try {
        auto cancelling = client->request<std::optional<PanelEmpty>>(KadroCommand::cancelClassification, id);
        co_await std::move(cancelling);
    } catch (...) {
        // The client's `error` already says why.
    }
}

ClassificationResult failureResult(const Project& project, std::exception_ptr error) {
    const std::string text = KadroPanelClient::description(error);
    Log::general().error("Panel classification failed: " + text);
    return ClassificationResult{text, project, {}, static_cast<std::int64_t>(project.clips.size())};
}

} // namespace

asio::awaitable<ClassificationResult>
DaemonProjectClassifier::classify(Project project, ImportSettings settings, Progress progress) {
    const PanelClassification request{project, std::move(settings), Uuid::random()};
    auto state = co_await asio::this_coro::cancellation_state;
    if (isCancelled(state)) co_return failureResult(project, classificationCancelled());

    // The caller's cancellation sends one cancel of the run; the request itself keeps waiting for the
    // daemon's answer, so it is shielded from that cancellation.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    auto slot = state.slot(); // unconnected when the caller cannot be cancelled
    if (slot.is_connected())
        slot.assign([client = client_, id = request.id, cancelled](asio::cancellation_type) {
            if (cancelled->exchange(true)) return;
            asio::post(MainExecutor::get(), [client, id] {
                spawn(MainExecutor::get(), cancelRun(client, id), "classification cancel");
            });
        });

    std::optional<ClassificationResult> result;
    std::exception_ptr failure;
    try {
        const auto executor = co_await asio::this_coro::executor;
        auto requesting = client_->request<ClassificationResult>(KadroCommand::classify, request,
                                                                 stagesTo(std::move(progress)));
        auto shielded = asio::bind_cancellation_slot(asio::cancellation_slot(), asio::use_awaitable);
        auto running = asio::co_spawn(executor, std::move(requesting), shielded);
        result = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (slot.is_connected()) slot.clear();
    if (!failure && cancelled->load()) failure = classificationCancelled();
    if (failure) co_return failureResult(project, failure);
    co_return std::move(*result);
}

} // namespace kadro
