#pragma once
// Deletes, after a split import, the tracks of the categories this output does not receive; tracks
// that were in the session before the import are kept and warned about.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

namespace kadro {

class SplitCleanupStep : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;
    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
