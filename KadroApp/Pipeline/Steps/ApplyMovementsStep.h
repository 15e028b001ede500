#pragma once
// Puts clips onto the tracks the user chose for them: plans the movements from the job's two projects,
// creates missing target tracks, validates the movements against the live session's clip events, moves
// each lone clip with a known clip id by spotting it and clearing its old stretch, every other run by
// cut and paste, checks that the moved clips arrived and gives the job's tracks their wanted names.
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Movements/JobMovements.h"
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "KadroApp/Pipeline/Movements/MovementValidation.h"
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Models/Project/ClipMovement.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ApplyMovementsStep final : public ConfiguredStep {
public:
    using ExpectedPosition = MovementValidation::ExpectedPosition;

    // What the step moves, and how it finds the clips in the session.
    struct Plan {
        std::vector<ClipMovement> movements;
        std::optional<std::int64_t> fallbackOffset; // when no offset can be voted
        ExpectedPosition expectedPosition;          // replaces startSample + offset when set
    };

    ApplyMovementsStep(std::string name, ImportRow row, ImportFailurePolicy failurePolicy,
                       std::optional<std::int64_t> fallbackOffset = std::nullopt,
                       ExpectedPosition expectedPosition = {})
        : ConfiguredStep(std::move(name), row, failurePolicy), fallbackOffset_(fallbackOffset),
          expectedPosition_(std::move(expectedPosition)) {}

    asio::awaitable<void> run(ImportRunContext& context) override;

    // The movements of the job, before any split-category filter.
    Plan plan(const ImportRunContext& context) const;
    // An issue line of the movement's clip on `track`, timed in `project`.
    static IssueItem item(const ClipMovement& movement, const std::string& track, const Project& project);
    // Moves one run by selection, cut and paste, one retry for a half that did not act; a paste that
    // fails twice is put back on the source and confirmed there.
    static asio::awaitable<ClipTransferResult> move(const MovementBatches::Run& run, std::string source,
                                                    std::string target, ProToolsSessionControlling& on);
    static const ClipTransferOptions transferOptions;

    // Readiness pauses come before every this many spot runs and cut-and-paste runs, and after this many
    // failed runs in a row.
    static constexpr std::size_t spotRunsPerPause = 25;
    static constexpr std::size_t cutPasteRunsPerPause = 10;
    static constexpr std::size_t failuresInARowPerPause = 3;

private:
    struct Work;

    asio::awaitable<void> readSession(Work& work) const;
    asio::awaitable<void> makeTargetTracks(Work& work) const;
    asio::awaitable<void> validate(Work& work) const;
    asio::awaitable<void> chooseSpotRuns(Work& work) const;
    asio::awaitable<void> spot(Work& work, const std::vector<MovementBatches::Run>& runs) const;
    // Spots one lone clip and clears its old place.
    asio::awaitable<void> spotRun(Work& work, const MovementBatches::Run& run) const;
    asio::awaitable<bool> spotOne(Work& work, const MovementBatches::Run& run) const;
    asio::awaitable<bool> clearStretch(Work& work, const MovementBatches::Run& run,
                                       const std::string& source) const;
    asio::awaitable<void> moveRun(Work& work, const MovementBatches::Run& run) const;
    asio::awaitable<void> cutAndPaste(Work& work) const;
    asio::awaitable<void> verify(Work& work) const;
    asio::awaitable<void> renameTracks(Work& work) const;
    static asio::awaitable<bool> readyAfterPause(Work& work);

    std::optional<std::int64_t> fallbackOffset_;
    ExpectedPosition expectedPosition_;
};

} // namespace kadro
