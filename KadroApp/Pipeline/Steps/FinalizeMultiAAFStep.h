#pragma once
// Closes a multi-AAF import in Pro Tools: the video window closed, the track whose clip starts earliest
// selected, an empty timeline selection at 0 and Tab pressed, so the edit cursor sits on the first clip.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

namespace kadro {

class FinalizeMultiAAFStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
