#pragma once
// Imports the AAFs of a multi-AAF arrangement one after another onto their staging tracks, checks where
// each landed (healing a uniform offset), and moves consolidated tracks onto their merged tracks. An
// entry that fails is recorded and the next one follows. After the last one, the empty tracks the imports
// created and those made for the project's empty tracks are deleted. The run state keeps plans, failures and
// consolidations for the later steps.
#include "KadroApp/AAF/AAFTrackRenaming.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFPlacementCheck.h"
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifestEntry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ImportMultiAAFStep final : public ConfiguredStep {
public:
    ImportMultiAAFStep(std::string name, ImportRow row, ImportFailurePolicy failurePolicy,
                       std::shared_ptr<const AAFTrackRenaming> renamer, Duration healthWait)
        : ConfiguredStep(std::move(name), row, failurePolicy), renamer(std::move(renamer)),
          healthWait(healthWait) {}

    const std::shared_ptr<const AAFTrackRenaming> renamer;
    const Duration healthWait; // the longest wait for Pro Tools before each AAF

    asio::awaitable<void> run(ImportRunContext& context) override;

    // What the placement of one entry is checked against.
    struct Placement {
        std::string entryName;
        std::map<std::string, std::int64_t> targets; // staging track to planned start (label samples)
        std::int64_t correction = 0;                 // label position to real position
        std::optional<std::int64_t> sessionStartReal;
        std::optional<std::int64_t> sessionStart;
        std::int64_t tolerance = 0;
        std::int64_t sampleRate = 0;
        std::function<std::string(std::int64_t)> label; // for messages
    };
    struct Verification {
        std::optional<std::string> error;
        std::optional<std::int64_t> residual; // every disagreeing track is off by this much
        bool operator==(const Verification&) const = default;
    };
    struct Healing {
        bool healed = false;
        std::string lostClips; // clips a failed move left on neither place, described
    };

    // Measures the first clip of up to three staging tracks; never throws. `origin` is set by the first
    // agreeing track while it is none.
    static asio::awaitable<Verification> verify(const Placement& placement,
                                                std::optional<MultiAAFPlacementCheck::Origin>& origin,
                                                ProToolsSessionControlling& on);
    // Moves each track's clips by minus `residual`; healed only when every move landed. Never throws.
    static asio::awaitable<Healing> heal(std::vector<std::string> tracks, std::int64_t residual,
                                         ProToolsSessionControlling& on);
};

} // namespace kadro
