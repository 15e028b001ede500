#pragma once
// The step lists of import jobs: which steps a pipeline runs, in which order, on which progress row
// and with which failure policy. Only assembles values; touches neither Pro Tools nor files.
#include "KadroApp/AAF/AAFTrackRenaming.h"
#include "KadroApp/Pipeline/ImportPipeline.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <functional>
#include <memory>

namespace kadro {

struct ImportPipelines {
    ImportPipelines() = delete;

    // Replacements for three places of a list; each is handed the row of its place and must keep it.
    // An absent factory, or one that returns nothing, leaves the default step there.
    struct Extras {
        using Factory = std::function<std::shared_ptr<ProToolsImportStep>(ImportRow)>;
        Factory makeTemplateAtTop;
        Factory makeReorderTracks;
        Factory makeMatchTemplate;
    };

    static constexpr const char* healthCheckMessage = "Pro Tools not responding after import";

    // `waitClock` paces the built pipeline's readiness wait and every wait of its steps.

    // One AAF imported into the open session; `splits` adds the clean-up of a split output.
    static ImportPipeline singleAAF(std::shared_ptr<const AAFTrackRenaming> renamer, bool splits,
                                    Extras extras, Duration healthWait,
                                    std::shared_ptr<Clock> waitClock = ContinuousClock::shared());
    // Several AAFs through staging tracks.
    static ImportPipeline multiAAF(std::shared_ptr<const AAFTrackRenaming> renamer, bool splits,
                                   Extras extras, Duration healthWait,
                                   std::shared_ptr<Clock> waitClock = ContinuousClock::shared());
    // The open session reorganised; stereo pairs are combined when a category row asks for it.
    static ImportPipeline zedizove(const ImportSettings& settings, Extras extras, Duration healthWait,
                                   std::shared_ptr<Clock> waitClock = ContinuousClock::shared());

    // Whether some category row has isMonoToStereo set to true.
    static bool wantsStereoCombining(const ImportSettings& settings);
};

} // namespace kadro
