#pragma once
// Recreates the edited project's comment markers as Pro Tools markers at their timecodes (their real
// time labelled on the session's clock, where the host puts the AAF's material), skipping
// markers the session already holds by name and frame. A drop-frame start (";") counts drop-frame.
// Never fails: refused markers are logged and counted into one warning.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ImportAAFMarkersStep final : public ConfiguredStep {
public:
    using ConfiguredStep::ConfiguredStep;

    asio::awaitable<void> run(ImportRunContext& context) override;

    // The timecode label of a marker of `project`; none when the start or the rates cannot place it.
    static std::optional<std::string> timecode(const Marker& marker, const Project& project);

    // The comment markers of `project`, in its order.
    static std::vector<Marker> comments(const Project& project);

    // A marker and the session label it goes to.
    struct Landing {
        Marker marker;
        std::string label;
    };
    // A marker the session refused, with why.
    struct Refusal {
        std::string name;
        std::string label;
        std::string error;
    };
    // Creates each marker at its label (`fps` numbering the session's labels), skipping those the session
    // holds by name and frame; returns those refused, each logged.
    static asio::awaitable<std::vector<Refusal>> place(ImportRunContext& context, std::vector<Landing> landings,
                                                       std::int64_t fps);
};

} // namespace kadro
