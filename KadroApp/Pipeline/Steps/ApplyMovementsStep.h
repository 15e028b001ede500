#pragma once
// Puts clips onto the tracks the user chose for them: plans the movements from the job's two projects,
// creates missing target tracks, validates the movements against the live session's clip events, moves
// each lone clip with a known clip id by spotting it and clearing its old stretch, every other run by
// cut and paste, checks that the moved clips arrived and gives the job's tracks their wanted names.
#include "KadroApp/Pipeline/Gestures/ClipTransferBatch.h"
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
    // How each run moves by selection, cut and paste: one retry for a half that did not act; a paste
    // that fails twice is put back on the source and confirmed there.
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
    // Moves one run in the step's batch; the outcomes it settled.
    asio::awaitable<std::vector<ClipTransferBatch::Outcome>> moveRun(Work& work, ClipTransferBatch& batch,
                                                                     const MovementBatches::Run& run) const;
    // Counts settled runs moved or failed, by move number.
    static void settle(Work& work, const std::vector<const MovementBatches::Run*>& sent,
                       const std::vector<ClipTransferBatch::Outcome>& outcomes);
    asio::awaitable<void> cutAndPaste(Work& work) const;
    asio::awaitable<void> verify(Work& work) const;
    asio::awaitable<void> renameTracks(Work& work) const;
    static asio::awaitable<bool> readyAfterPause(Work& work);
    // The session before the cut-and-paste moves: the last text read when nothing changed it since,
    // else a fresh one; none when it cannot be read.
    static asio::awaitable<std::optional<norvi::protools::ProToolsSessionText>> textBeforeMoves(Work& work);

    std::optional<std::int64_t> fallbackOffset_;
    ExpectedPosition expectedPosition_;
};

} // namespace kadro
