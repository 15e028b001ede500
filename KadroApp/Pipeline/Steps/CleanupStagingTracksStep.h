#pragma once
// Ends a multi-AAF import's staging tracks once the clips have moved: an empty one is deleted, one that
// still holds clips is emptied onto its landing track and deleted, deleted with its clips, or kept.
// Tracks of the session before the job, and tracks holding clips a movement left behind, are kept.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

namespace kadro {

class CleanupStagingTracksStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
