/*
 * Words the clock notices for one AAF and for several. For one, `placement` works out where the
 * first clip lands, `of` turns that into a sentence, and `beforeStart` passes the sentence on only
 * when the clip lands too early. For several, `ofAAFs` compares the clocks alone and looks at no
 * clip. An empty result means there is nothing to tell.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisRateNotice.h"

#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"
#include "KadroApp/Pipeline/FirstClipPlacement.h"
#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include <algorithm>
#include <cmath>

namespace kadro {
namespace {


// Opens with a blank because it is appended straight after the full stop of either multi-AAF
// sentence.
constexpr const char* multiConsequence =
    " Their clips keep their real time from each AAF\u2019s arranged start, "
    "so the session\u2019s timecode will not read as the AAF\u2019s: check their "
    "places after import.";

struct AAFClock {
    std::string name;
    MultiAAFPlacementCheck::FrameRate rate;
};

// Two clocks read "A at 25 fps, B at 23.976 fps".
std::string listed(const std::vector<AAFClock>& clocks) {
    std::string out;
    for (const auto& c : clocks)
        out += (out.empty() ? "" : ", ") + c.name + " at " +
               AnalysisRateNotice::rateText(c.rate.value(), c.rate.dropFrame);
    return out;
}

} // namespace

std::optional<std::string>
AnalysisRateNotice::ofAAFs(const std::vector<std::pair<std::string, morvane::AAFSessionPayload>>& aafs,
                           const std::optional<OpenSessionClock>& session) {
    // AAFs without a usable rate are left out here, so the sentence neither compares nor names
    // them.
    std::vector<AAFClock> clocks;
    for (const auto& [name, aaf] : aafs)
        if (aaf.info.timelineFPS && *aaf.info.timelineFPS >= 1)
            if (const auto rate = aaf.timelineRate()) clocks.push_back({name, *rate});
    if (session) {
        // What remains are the AAFs that differ from the session, and only these are listed.
        // Differences among the AAFs themselves do not matter on this path.
        std::erase_if(clocks, [&](const AAFClock& c) { return c.rate.sameClock(session->rate); });
        if (clocks.empty()) return std::nullopt;
        return "Not at the session\u2019s " + rateText(session->rate.value(), session->rate.dropFrame) +
               ": " + listed(clocks) + "." + multiConsequence;
    }
    // One clock unlike the first is enough to call them mixed. On an empty list the lambda never
    // runs, so front() is not reached. The sentence then lists every known clock, not just the odd
    // one.
    const bool mixed = std::any_of(clocks.begin(), clocks.end(),
                                   [&](const AAFClock& c) { return !c.rate.sameClock(clocks.front().rate); });
    if (!mixed) return std::nullopt;
    return "The AAFs run at different rates: " + listed(clocks) + "." + multiConsequence;
}

std::string AnalysisRateNotice::rateText(double fps, bool dropFrame) {
    return AnalysisInfoRows::frameRateText(fps) + " fps" + (dropFrame ? " drop-frame" : "");
}

std::optional<AnalysisRateNotice::Placement>
AnalysisRateNotice::placement(const morvane::AAFSessionPayload& aaf, const OpenSessionClock& session,
                              const SessionData& data) {
    // Labels are compared only when the import keeps the AAF's timecode; otherwise the landing
    // worked out below would not apply.
    if (data.timecodeMapping != SessionData::TimecodeMapping::maintainAbsolute) return std::nullopt;
    const auto& tier1 = aaf.metadata.tier1;
    // Written as a negated >= so that NaN is turned away together with rates below 1.
    if (!aaf.info.timelineFPS || !(*aaf.info.timelineFPS >= 1) || !tier1 || !tier1->firstClip)
        return std::nullopt;
    Placement out;
    out.aafRate = aaf.timelineRate().value_or(FrameRate{});
    out.session = session.rate;
    const SessionTimecodeLabels labels(out.aafRate, session.rate);
    out.firstClip = *tier1->firstClip;
    out.landing = labels.label(out.firstClip);
    // The session's own label for its start: ";" before the frames when it drops frames.
    if (session.start) out.sessionStart = labels.written(*session.start);
    // The host places samples: a clip a few samples before the start is refused though its label rounds onto it.
    const auto firstClip = FirstClipPlacement::earliestClip(aaf);
    // The sample-based offset needs the earliest clip, the session start and the AAF's start
    // timecode; if one is missing, the labels decide.
    const auto offset = firstClip && session.start && aaf.info.timecodeStart
                            ? FirstClipPlacement::fromSessionStart(
                                  {*aaf.info.timecodeStart, out.aafRate, aaf.info.sampleRate, *firstClip},
                                  session.rate, *session.start)
                            : std::nullopt;
    // Without the clips' samples the labels decide, to the frame.
    const auto landed = labels.frames(out.landing);
    const auto start = session.start ? labels.frames(*session.start) : std::nullopt;
    // An offset of -3 samples counts as before the start even if both labels read the same, while
    // 0 is exactly on it and passes. When the session start is unknown, neither way can answer and
    // the flag stays false.
    out.landsBeforeStart = offset ? *offset < 0 : landed && start && *landed < *start;
    out.otherClock = !out.aafRate.sameClock(session.rate);
    return out;
}

std::optional<std::string> AnalysisRateNotice::of(const morvane::AAFSessionPayload& aaf,
                                                  const OpenSessionClock& session, const SessionData& data) {
    const auto p = placement(aaf, session, data);
    // The same clock and a landing inside the session leave nothing to report.
    if (!p || (!p->otherClock && !p->landsBeforeStart)) return std::nullopt;
    // Both variants stop just before the clip's timecode, so either return below can continue with
    // the label in brackets.
    const auto subject = p->otherClock
                             ? "The AAF runs at " + rateText(p->aafRate.value(), p->aafRate.dropFrame) +
                                   " and the session at " +
                                   rateText(p->session.value(), p->session.dropFrame) + ": its first clip"
                             : std::string("The AAF\u2019s first clip");
    if (p->landsBeforeStart) {
        // Where it would land, when the other clock moves it to a label of its own.
        const bool saysWhere = p->otherClock && p->landing != p->sessionStart.value_or("");
        // The landing is named only if its label differs from the start's. A clip a few samples
        // early can share that label, and the sentence would then say it lands at the start and
        // before it.
        return subject + " (" + p->firstClip + ") would land " + (saysWhere ? "at " + p->landing + ", " : "") +
               "before the session start (" + p->sessionStart.value_or("") + "), so the import would fail." +
               FirstClipPlacement::mapOption();
    }
    // Only a differing clock gets this far, since the early return and the branch above took the
    // other cases. The subject therefore names both rates.
    return subject + " (" + p->firstClip + " in the AAF) lands at " + p->landing + " in the session." +
           FirstClipPlacement::mapOption();
}

std::optional<std::string> AnalysisRateNotice::beforeStart(const morvane::AAFSessionPayload& aaf,
                                                           const OpenSessionClock& session,
                                                           const SessionData& data) {
    // The placement is computed here for the test and again inside `of`, which keeps the wording
    // in one place.
    const auto p = placement(aaf, session, data);
    return p && p->landsBeforeStart ? of(aaf, session, data) : std::nullopt;
}

} // namespace kadro
