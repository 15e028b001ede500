// Placement check and healing of the multi-AAF import.
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Steps/ImportMultiAAFStep.h"
#include "KadroShared/Core/Utils/CheckedMath.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace kadro {
namespace {

using Origin = MultiAAFPlacementCheck::Origin;

// Where the first clip of a track starts: its clips selected, then the selection read, three times at
// most; none when no attempt gave a selection that spans something.
asio::awaitable<std::optional<std::int64_t>> measuredStart(const std::string& track,
                                                           ProToolsSessionControlling& on) {
    // Failures from both calls are swallowed here, so a busy Pro Tools only uses up an attempt and
    // the caller sees none instead of an exception.
    for (int attempt = 0; attempt < 3; ++attempt) {
        try {
            auto selecting = on.selectAllClips(track);
            co_await std::move(selecting);
        } catch (const std::exception&) {
        }
        // The wait lies outside the handler because co_await is not allowed inside a catch block.
        // It separates selecting from reading.
        auto settling = on.settle(50);
        co_await std::move(settling);
        std::optional<std::pair<std::int64_t, std::int64_t>> selection;
        try {
            auto reading = on.timelineSelection();
            selection = co_await std::move(reading);
        } catch (const std::exception&) {
        }
        // Selecting all clips of an empty track leaves an empty selection: nothing was measured.
        if (selection && selection->first < selection->second) co_return selection->first;
        // No pause follows the third attempt, as nothing would be tried after it.
        if (attempt < 2) {
            auto pausing = on.settle(400);
            co_await std::move(pausing);
        }
    }
    co_return std::nullopt;
}

// `offset` is in samples and is divided by the sample rate for the text: 96000 at 48000 reads
// "2.00", and a track that landed early gets a minus sign. `p.label` must be set, since calling an
// empty std::function throws.
std::string mismatchText(const ImportMultiAAFStep::Placement& p, const std::string& track,
                         std::int64_t planned, std::int64_t measured, std::int64_t offset) {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%.2f",
                  static_cast<double>(offset) / static_cast<double>(p.sampleRate));
    return "\"" + p.entryName + "\" imported at the wrong position on \"" + track + "\": expected " +
           p.label(planned) + ", measured ~" + p.label(measured) + " (off by " + seconds +
           "s). Check the Pro Tools session start, frame rate and drop-frame setting, then try again.";
}

// Gives the one shift that would explain all the offsets, or none. A single offset counts only
// when the entry has a single target; `targetCount` is the number of all targets, not of the
// probed ones. Each offset is compared with the first: with tolerance 100, offsets 48000, 48080
// and 47950 give 48000, although the last two are 130 apart.
std::optional<std::int64_t> residualOf(const std::vector<std::int64_t>& offsets, std::size_t targetCount,
                                       const ImportMultiAAFStep::Placement& p) {
    if (offsets.empty() || (offsets.size() == 1 && targetCount >= 2)) return std::nullopt;
    const std::int64_t r = offsets.front();
    for (auto d : offsets)
        if (CheckedArithmetic::apart(d, r, p.tolerance)) return std::nullopt;
    // At 48000 samples per second the bound is 4147200000, so 4147199999 still passes.
    if (CheckedArithmetic::apart(r, 0, p.sampleRate * 86400 - 1)) return std::nullopt; // a day or more
    return r;
}

} // namespace

// Tests each probed track against two readings of its position, absolute and relative to the
// session start. A track that fits either one agrees; a track that fits neither adds an offset per
// reading, from which a residual may follow.
asio::awaitable<ImportMultiAAFStep::Verification> ImportMultiAAFStep::verify(const Placement& p,
                                                                             std::optional<Origin>& origin,
                                                                             ProToolsSessionControlling& on) {
    // Nothing to check counts as a pass: neither error nor residual.
    if (p.targets.empty()) co_return Verification{};
    std::vector<std::pair<std::string, std::int64_t>> probes(p.targets.begin(), p.targets.end());
    // The earliest planned tracks are probed. The map delivers them by name and the stable sort
    // keeps that order for equal starts, so the choice is repeatable.
    std::stable_sort(probes.begin(), probes.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    probes.resize(std::min<std::size_t>(3, probes.size()));

    std::int64_t agreeing = 0;
    std::vector<std::int64_t> fromZero, fromSessionStart;
    std::optional<std::string> firstMismatch;
    for (const auto& [track, planned] : probes) {
        auto measuring = measuredStart(track, on);
        const auto measured = co_await std::move(measuring);
        // An unmeasured track counts neither for nor against the entry; only when no track could
        // be measured does that become the error below.
        if (!measured) continue;
        const std::int64_t expected = planned + p.correction;
        // Positive when the track landed late, negative when it landed early.
        const std::int64_t d = *measured - expected;
        if (std::abs(d) <= p.tolerance) {
            ++agreeing;
            if (!origin) origin = Origin::absolute;
            continue;
        }
        std::optional<std::int64_t> s;
        if (p.sessionStartReal) {
            // Equals `d` plus the real session start. With 1000000 expected, a session start of
            // 960000 and 40000 measured, `d` is -960000 but this is 0: the track agrees as
            // session-relative.
            s = *measured - (expected - *p.sessionStartReal);
            if (std::abs(*s) <= p.tolerance) {
                ++agreeing;
                if (!origin) origin = Origin::sessionRelative;
                continue;
            }
            fromSessionStart.push_back(*s);
        }
        fromZero.push_back(d);
        if (!firstMismatch) firstMismatch = mismatchText(p, track, planned, *measured, d);
    }
    // One mismatch is enough for an error, however many other tracks agree.
    if (!firstMismatch)
        co_return agreeing == 0
            ? Verification{MultiAAFPlacementCheck::noTracksMessage(p.entryName), std::nullopt}
            : Verification{};
    // Both lists describe the same tracks but differ by the session start, so the origin has to
    // settle which one holds the true shift. With no origin known and a session start other than
    // zero, neither is chosen and no residual is offered.
    const std::vector<std::int64_t>* chosen = nullptr;
    if (origin == Origin::absolute)
        chosen = &fromZero;
    else if (origin == Origin::sessionRelative)
        chosen = &fromSessionStart;
    else if (!p.sessionStart || *p.sessionStart == 0)
        chosen = &fromZero;
    co_return Verification{firstMismatch, chosen ? residualOf(*chosen, p.targets.size(), p) : std::nullopt};
}

// Works in two passes: every track is surveyed before the first clip moves, so an unreadable track
// or an impossible target ends the healing with the session's clips where they were.
asio::awaitable<ImportMultiAAFStep::Healing> ImportMultiAAFStep::heal(std::vector<std::string> tracks,
                                                                      std::int64_t residual,
                                                                      ProToolsSessionControlling& on) {
    std::sort(tracks.begin(), tracks.end());
    std::vector<std::tuple<std::string, std::int64_t, std::int64_t>> survey;
    for (const auto& track : tracks) {
        std::optional<std::pair<std::int64_t, std::int64_t>> selection;
        try {
            auto selecting = on.selectAllClips(track);
            co_await std::move(selecting);
            auto reading = on.timelineSelection();
            selection = co_await std::move(reading);
        } catch (const std::exception&) {
            co_return Healing{};
        }
        // A track without clips is skipped and does not count as a failure.
        if (!selection || selection->first >= selection->second) continue;
        // With a residual of 48000, a start at 40000 would land at -8000, before the timeline's
        // zero, so nothing is moved at all. A negative residual moves clips later.
        if (selection->first - residual < 0) co_return Healing{};
        survey.emplace_back(track, selection->first, selection->second);
    }
    // With nothing to move the result is not healed, so it can't be mistaken for a correction.
    if (survey.empty()) co_return Healing{};

    ClipTransferOptions options;
    options.afterPaste = 300;
    ClipTransfer transfer(on, options);
    // The first failed move ends the loop: tracks before it stay moved and those after it stay
    // untouched.
    for (const auto& [track, start, end] : survey) {
        std::vector<ClipTransferMove> moves{{{track}, {start, end}, -residual}};
        auto moving = transfer.run(std::move(moves), track);
        const auto result = co_await std::move(moving);
        if (result.succeeded()) continue;
        Healing failed;
        // Lost and unconfirmed clips are reported together. If both lists are empty, `lostClips`
        // stays empty and the result says only that healing failed.
        if (!result.lost.empty() || !result.unconfirmed.empty()) {
            auto missing = result.lost;
            missing.insert(missing.end(), result.unconfirmed.begin(), result.unconfirmed.end());
            failed.lostClips = ClipTransferResult::describe(missing);
            Log::ptsl().error("[MultiImport] Clips on neither place after moving \"" + track +
                              "\" back into position: " + failed.lostClips);
        }
        co_return failed;
    }
    co_return Healing{true, {}};
}

} // namespace kadro
