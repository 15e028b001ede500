#pragma once
// Recreates the edited project's comment markers as Pro Tools markers at their timecodes (their real
// time labelled on the session's clock, where the host puts the AAF's material), skipping
// markers the session already holds by name and frame. A drop-frame start (";") counts drop-frame.
// Never fails: refused markers are logged and counted into one warning.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "KadroShared/Models/Project/Project.h"

#include <optional>
#include <string>

namespace kadro {

class ImportAAFMarkersStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;

    // The timecode label of a marker of `project`; none when the start or the rates cannot place it.
    static std::optional<std::string> timecode(const Marker& marker, const Project& project);
};

} // namespace kadro
