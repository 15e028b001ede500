#pragma once
// Waits until Pro Tools answers again after an import; fails with `message` when it stays silent.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "KadroShared/Core/Async/Clock.h"

#include <string>

namespace kadro {

class HealthCheckStep final : public ConfiguredStep {
public:
    HealthCheckStep(std::string name, ImportRow row, ImportFailurePolicy failurePolicy, std::string message,
                    Duration wait, Duration pollInterval)
        : ConfiguredStep(std::move(name), row, failurePolicy), message(std::move(message)), wait(wait),
          pollInterval(pollInterval) {}

    const std::string message;
    const Duration wait;
    const Duration pollInterval;

    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
