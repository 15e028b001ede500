/*
 * Turns the facts of an AAFSnapshot into the entries a user reads and into one verdict. Small
 * helpers each judge one fact and choose its value text, status and suggested action; the three
 * list builders put them in display order. Entries made by critical() carry the flag that
 * buildOverall counts by, while those made by info() never affect the verdict, even with a warning
 * status. Nothing is stored between calls, so the caller passes the summary list on to
 * buildOverall.
 */
#include "Morvane/Checks/AAFCheckBuilder.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace morvane {

namespace {

morvane::CheckEntry critical(std::string key, std::string label, std::string value,
                             morvane::CheckStatus status, std::optional<std::string> action = std::nullopt) {
    // Filled by position, so the order must follow the fields of CheckEntry. The explanation
    // starts empty, and callers that have one set it afterwards.
    return {std::move(key), std::move(label), std::move(value), status,
            true,           std::nullopt,     std::move(action)};
}

// The status may be raised to a warning for display, but the entry stays non-critical and
// buildOverall skips it.
morvane::CheckEntry info(std::string key, std::string label, std::string value,
                         morvane::CheckStatus status = morvane::CheckStatus::info) {
    return {std::move(key), std::move(label), std::move(value), status, false, std::nullopt, std::nullopt};
}

// Only exactly 48000 passes; every other rate, higher ones included, asks for confirmation.
morvane::CheckEntry sampleRate(const AAFSnapshot& s) {
    const auto value = std::to_string(s.sessionSampleRate) + " Hz";
    if (s.sessionSampleRate == 48000)
        return critical("sample_rate", "Sample rate", value, morvane::CheckStatus::pass);
    return critical("sample_rate", "Sample rate", value, morvane::CheckStatus::warn,
                    "Confirm sample rate with mixer");
}

// Judges the first listed depth alone. An empty list gives an info status, which buildOverall
// counts neither as a warning nor as a failure.
morvane::CheckEntry bitDepth(const AAFSnapshot& s) {
    if (s.bitDepths.empty()) return critical("bit_depth", "Bit depth", "Unknown", morvane::CheckStatus::info);
    const auto bits = s.bitDepths.front();
    if (bits == 24) return critical("bit_depth", "Bit depth", "24-bit", morvane::CheckStatus::pass);
    const auto value = bits == 32 ? std::string("32-bit (float)") : std::to_string(bits) + "-bit";
    return critical("bit_depth", "Bit depth", value, morvane::CheckStatus::warn,
                    "Confirm bit depth with mixer");
}

// The tolerance is wider than the gap between 23.976 and 24 (0.024) or between 29.97 and 30
// (0.03), so this test alone cannot tell those neighbours apart. Find the nearest standard rate
// first.
bool within(double rate, double target) {
    return std::abs(rate - target) < 0.05;
}

// The standard rate nearest to `rate`; 30 is among them so that it is never taken for 29.97.
double nearestStandardRate(double rate) {
    double best = 23.976;
    for (double r : {24.0, 25.0, 29.97, 30.0})
        if (std::abs(rate - r) < std::abs(rate - best)) best = r;
    return best;
}

morvane::CheckEntry frameRate(const AAFSnapshot& s) {
    // Written as a negated comparison so that NaN is caught together with zero and negative rates.
    if (!s.videoRateFPS || !(*s.videoRateFPS > 0))
        return critical("frame_rate", "Frame rate", "Unknown", morvane::CheckStatus::info);
    const double rate = *s.videoRateFPS;
    const auto value = AAFCheckBuilder::rateLabel(rate) + (s.timecodeDrop ? " drop-frame" : " non-drop");
    const double nearest = nearestStandardRate(rate);
    // A rate nearest to 30 never passes here, even though it may lie within the tolerance of
    // 29.97. A rate of 60 also has 30 as its nearest and so gets the warning.
    if (nearest != 30.0 && within(rate, nearest))
        return critical("frame_rate", "Frame rate", value, morvane::CheckStatus::pass);
    // Drop-frame at 30 gets its own wording, so that the mixer is asked about the unusual pairing
    // and not just the rate.
    const bool drop30 = s.timecodeDrop && within(rate, 30);
    return critical("frame_rate", "Frame rate", value, morvane::CheckStatus::warn,
                    drop30 ? "Confirm 30 drop-frame with mixer" : "Confirm frame rate with mixer");
}

// Takes the finished text of the frame rate entry, drop-frame wording included, so the two lines
// agree: "Match (25.0 non-drop)". No video track is a pass, while a track without clips counts as
// an unreadable sidecar.
morvane::CheckEntry editRateVsPicture(const AAFSnapshot& s, const std::string& frameRateValue) {
    const std::string key = "edit_rate_vs_picture", label = "Edit rate vs picture reference";
    if (s.videoTrackCount <= 0) return critical(key, label, "No sidecar present", morvane::CheckStatus::pass);
    if (s.videoClipCount <= 0) return critical(key, label, "Sidecar unreadable", morvane::CheckStatus::info);
    return critical(key, label, "Match (" + frameRateValue + ")", morvane::CheckStatus::pass);
}

// "None" for no track and no clip, not "0 (0 clips)".
std::string counted(std::int64_t tracks, std::int64_t clips, std::int64_t pieces) {
    if (tracks == 0 && clips == 0) return "None";
    return std::to_string(tracks) + " (" + AAFCheckBuilder::clipsText(clips, pieces) + ")";
}

// "AAF"; a file some of whose clips cannot be read is damaged, and the entry names what it loses.
morvane::CheckEntry containerFormat(const AAFSnapshot& s) {
    if (s.unreadableClips.empty())
        return critical("container_format", "Container format", "AAF", morvane::CheckStatus::pass);
    const auto count = static_cast<std::int64_t>(s.unreadableClips.size());
    // Damage is a warning and not a failure, since the rest of the file can still be imported; the
    // explanation lists the lost clips separated by semicolons.
    auto entry = critical("container_format", "Container format",
                          "Damaged AAF: " + kadro::countText(count, "clip", "clips") + " unreadable",
                          morvane::CheckStatus::warn, "Re-export it from your editor");
    std::string lost;
    for (const auto& clip : s.unreadableClips) lost += (lost.empty() ? "" : "; ") + clip;
    entry.explanation = "The import would leave out " + lost + ". The rest of each track keeps its place.";
    return entry;
}

} // namespace

// Equal counts mean that nothing was joined, so the text is empty and clipsText leaves out its
// comma.
std::string AAFCheckBuilder::joinedFrom(std::int64_t clips, std::int64_t pieces) {
    return pieces <= clips ? std::string() : "joined from " + std::to_string(pieces) + " AAF clips";
}

std::string AAFCheckBuilder::clipsText(std::int64_t clips, std::int64_t pieces) {
    const auto joined = joinedFrom(clips, pieces);
    return kadro::countText(clips, "clip", "clips") + (joined.empty() ? "" : ", " + joined);
}

std::string AAFCheckBuilder::rateLabel(double rate) {
    char text[64];
    // 25 prints as "25.000", is stripped to "25." and gets one zero back as "25.0"; 30000/1001
    // prints as "29.970" and becomes "29.97". The point stops the stripping before it can reach
    // zeros of the whole part, as in "30.000".
    std::snprintf(text, sizeof text, "%.3f", rate);
    std::string s = text;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s += '0';
    return s;
}

std::vector<morvane::CheckEntry> AAFCheckBuilder::buildSummary(const AAFSnapshot& s) {
    // Built ahead of the list because the picture entry quotes its value; it may be moved away
    // only after that.
    auto rate = frameRate(s);
    auto edit = editRateVsPicture(s, rate.value);
    auto media = critical("media_handling", "Media handling", s.mediaHandlingValue, s.mediaHandlingStatus,
                          s.mediaHandlingAction);
    media.explanation = s.mediaHandlingExplanation;
    return {containerFormat(s),
            std::move(media),
            sampleRate(s),
            bitDepth(s),
            std::move(rate),
            std::move(edit)};
}

std::vector<morvane::CheckEntry> AAFCheckBuilder::buildFileInfo(const AAFSnapshot& s) {
    const std::string unknown = "Unknown";
    // Embedded media takes precedence: the referenced count is shown only when nothing is
    // embedded.
    const auto media = s.mediaFilesCount > 0 ? std::to_string(s.mediaFilesCount) + " embedded"
                                             : std::to_string(s.referencedMediaCount) + " referenced";
    // Missing texts read "Unknown", except the version, which falls back to "AAF". The video line
    // passes its clip count as the piece count too, so it never says "joined from".
    return {info("session_name", "Session name", s.sessionName.value_or(unknown)),
            info("source_software", "Source software", s.creatorApplication.value_or(unknown)),
            info("created", "Created", s.creationDate.value_or(unknown)),
            info("composition_length", "Composition length", s.compositionTimecode.value_or(unknown)),
            info("audio_tracks", "Audio tracks", counted(s.audioTrackCount, s.audioClipCount, s.audioClipPieceCount)),
            info("video_tracks", "Video tracks", counted(s.videoTrackCount, s.videoClipCount, s.videoClipCount)),
            info("media_files", "Media files", media),
            info("aaf_version", "AAF version", s.formatVersion.value_or("AAF"))};
}

std::vector<morvane::CheckEntry> AAFCheckBuilder::buildAdvisory(const AAFSnapshot& s) {
    // These four entries are always present, in this order; the warnings below are added only when
    // they apply. A handle length of a lone dash is shown as a pass.
    std::vector<morvane::CheckEntry> list{
        info("clip_gain", "Clip gain", s.advisoryClipGain),
        info("level_automation", "Level automation", s.advisoryLevelAutomation),
        info("rendered_effects", "Rendered effects", s.advisoryRenderedEffects),
        info("handle_length", "Handle length", s.advisoryHandleLength,
             s.advisoryHandleLength == "\u2014" ? morvane::CheckStatus::pass : morvane::CheckStatus::info)};
    if (!s.advisoryTimeWarps.empty()) {
        auto entry = info("time_warp", "Time warp and speed effects", s.advisoryTimeWarps, morvane::CheckStatus::warn);
        entry.explanation = "Clips play at another speed or on a time map in the AAF. Pro Tools imports them at "
                            "their normal speed: check their length and sync after import.";
        list.push_back(std::move(entry));
    }
    // Both the start and its rate must be known, so a missing timecode gives no warning; only a
    // known start of exactly zero does.
    if (s.timecodeStartFrames && s.timecodeFPS && *s.timecodeStartFrames == 0) {
        // Drop-frame time code is written with a semicolon before the frames.
        const std::string zero = s.timecodeDrop ? "00:00:00;00" : "00:00:00:00";
        const std::string hour = s.timecodeDrop ? "01:00:00;00" : "01:00:00:00";
        auto entry = info("start_tc_zero", "Start timecode at zero", zero, morvane::CheckStatus::warn);
        entry.explanation = "AAF starts at " + zero + ". Professional sessions usually start at " + hour +
                            ". Verify that the picture reference was honoured when this AAF was exported.";
        list.push_back(std::move(entry));
    }
    return list;
}

// Critical entries that neither warn nor fail count as passed, info status included. Six critical
// entries with one warning give 6 total, 5 passed, and "1 of 6" in the text. An empty list gives a
// ready result with zero counts.
morvane::OverallResult AAFCheckBuilder::buildOverall(const std::vector<morvane::CheckEntry>& summary,
                                                     double analysedSeconds) {
    std::int64_t total = 0, failed = 0, warned = 0;
    for (const auto& e : summary) {
        if (!e.isCritical) continue;
        ++total;
        failed += e.status == morvane::CheckStatus::fail;
        warned += e.status == morvane::CheckStatus::warn;
    }
    const std::int64_t passed = total - warned - failed;
    const auto t = std::to_string(total);
    // Starts as the ready result with the final counts and time; the branches below replace only
    // the status, label and summary text.
    morvane::OverallResult r{
        morvane::OverallStatus::ready,
        "Ready to import",
        "All " + std::to_string(passed) +
            " critical checks passed. Safe to import or share. Use Advisory to review optional flags.",
        analysedSeconds,
        total,
        passed,
        warned,
        failed};
    // Failures are tested first, so one failure decides the verdict however many warnings there
    // are; the warning count stays in the result.
    if (failed > 0) {
        r.status = morvane::OverallStatus::fail;
        r.label = "Issues found \u2014 do not import";
        r.summaryText =
            std::to_string(failed) + " of " + t + " critical checks failed. Resolve before importing.";
    } else if (warned > 0) {
        r.status = morvane::OverallStatus::warning;
        r.label = "Review before importing \u2014 " + std::to_string(warned) + " warning(s)";
        r.summaryText = std::to_string(warned) + " of " + t +
                        " critical checks need review. Confirm with mixer before importing.";
    }
    return r;
}

} // namespace morvane
