#pragma once
// Records the session's track names before the import and, for a single-AAF job, gives each incoming
// track whose name the session already uses the name it is imported under. A multi-AAF job's merged
// track whose name a session folder holds is renamed in the job. Never fails.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

namespace kadro {

class ResolveNameConflictsStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
