#pragma once
// Before anything is made in the session: an AAF imported at its own timecode whose first clip would land
// before the session's start fails the job here, as the host would refuse its import, so that no template
// track, folder or marker is made for an import that cannot land. Nothing is checked when the timecode is
// mapped or kept relative, or when the session's clock cannot be read (the import then says).
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

namespace kadro {

class FirstClipCheckStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;
};

} // namespace kadro
