/*
 * Hands the wait to ImportPipeline with this step's limits and the run's own clock; a false answer
 * becomes an ImportStepError, while exceptions from the wait pass through.
 */
#include "KadroApp/Pipeline/Steps/HealthCheckStep.h"

#include "KadroApp/Pipeline/ImportPipeline.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/ImportStepError.h"

namespace kadro {

asio::awaitable<void> HealthCheckStep::run(ImportRunContext& context) {
    auto waiting = ImportPipeline::waitUntilReady(context.session, wait, pollInterval, context.waitClock);
    const bool ready = co_await std::move(waiting);
    if (!ready) throw ImportStepError(message);
}

} // namespace kadro
