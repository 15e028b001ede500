#pragma once
// Recreates the comment markers of a multi-AAF arrangement's AAFs, each at its place after the start of
// the AAF it came from, where that AAF's clips landed. Markers of an AAF that failed to import stay out.
// Never fails: every marker refused is named in one warning.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

namespace kadro {

class ImportMultiAAFMarkersStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
