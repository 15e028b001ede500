#pragma once
// Recreates the comment markers of a multi-AAF arrangement's AAFs, each at its place after the start of
// the AAF it came from, at the label its import mapped that start to. Never fails: every marker not
// placed (refused, or of an AAF that did not import) is named in one warning.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

namespace kadro {

class ImportMultiAAFMarkersStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
