/*
 * Sorts the rows of a check by status and derives from the two lists a light and a banner
 * sentence. The light follows the row statuses alone; the result's own overall value is not read,
 * and neither are the file information rows. Separately, a static lookup finds the text to show
 * beside a row, falling back to a table of stock explanations that is built on first use and then
 * shared.
 */
#include "Kadro2PanelUI/Core/AAF/AAFCheckVerdict.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace kadro {
namespace {

using morvane::CheckEntry;
using morvane::CheckStatus;

// The parameter is an unsigned char because std::tolower is undefined for negative values, which
// bytes of non-ASCII text can be where char is signed.
std::string verdictLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

using FallbackTable = std::map<std::string, std::string>;

// emplace keeps the first text stored under a key, so repeating a key in a later group has no
// effect.
void addFallback(FallbackTable& table, std::initializer_list<const char*> keys, const char* text) {
    for (const char* key : keys) table.emplace(key, text);
}

const FallbackTable& fallbackExplanations() {
    // Each group lists the spellings a row may arrive with: keys in camel case or with
    // underscores, and labels in lower case with blanks. A new entry must follow this, since the
    // label is lower-cased before it is looked up and an upper-case letter in a label spelling
    // would not match.
    static const FallbackTable table = [] {
        FallbackTable t;
        addFallback(t, {"handleLength", "handle_length", "handle length"},
            "Handles are the extra audio frames beyond each clip's visible edit point. Short handles limit your "
            "ability to trim or adjust clips during the mix. Professional sessions should have at least 1 second "
            "of handle on each side.");
        addFallback(t, {"editRateSync", "edit_rate_sync", "edit_rate_vs_picture", "edit rate sync"},
            "The edit rate defines how the timeline interprets timecode. A mismatch between clips and the session "
            "edit rate can cause sync drift or import errors.");
        addFallback(t, {"mediaHandling", "media_handling", "media handling", "linked_media"},
            "This AAF references media files stored outside itself. The session will only work if all referenced "
            "files are accessible at their expected paths when you import. Make sure the media folder accompanies "
            "the AAF.");
        addFallback(t, {"sampleRate", "sample_rate", "sample rate"},
            "The standard sample rate for professional post-production is 48 kHz. Importing at the wrong sample "
            "rate will cause pitch and duration issues unless your DAW resamples automatically.");
        addFallback(t, {"containerFormat", "container_format", "container format"},
            "OMF 2.0 is a legacy format with a 2 GB per-file hard limit. It still works, but modern AAF removes "
            "this restriction. Only use OMF if your downstream stage specifically requires it.");
        addFallback(t, {"startTimecode", "start_timecode", "start_tc_zero", "start timecode", "start timecode at zero"},
            "Professional sessions usually start at 01:00:00:00. A zero start timecode may indicate the picture "
            "reference was not honoured during export, which can cause sync issues when importing into a DAW.");
        addFallback(t, {"bitDepth", "bit_depth", "bit depth"},
            "Bit depth determines the dynamic range of the audio. 24-bit is the professional standard for "
            "post-production. Lower bit depths reduce headroom and increase noise.");
        addFallback(t, {"trackNames", "track_names", "track names"},
            "Tracks without names make it harder to identify content at the mix stage. Professional deliveries "
            "should have every track clearly labelled.");
        addFallback(t, {"duplicateClips", "duplicate_clips", "duplicate clips"},
            "Duplicate clip references can cause confusion during the mix and may result in unintended audio "
            "being included. Review and remove any unintended duplicates.");
        return t;
    }();
    return table;
}

// Appends in the order of the rows and leaves earlier items in place, which lets the constructor
// chain calls on one list.
void collectVerdictItems(const std::vector<CheckEntry>& rows, CheckStatus status, std::vector<CheckEntry>& into) {
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(into),
                 [status](const CheckEntry& e) { return e.status == status; });
}

} // namespace

AAFCheckVerdict::AAFCheckVerdict(const morvane::AAFCheckResult& result) {
    // Summary rows come before advisory rows in both lists, and issues() passes this order on.
    // Rows with pass or info status land in neither list.
    collectVerdictItems(result.summary, CheckStatus::fail, failItems);
    collectVerdictItems(result.advisory, CheckStatus::fail, failItems);
    collectVerdictItems(result.summary, CheckStatus::warn, warnItems);
    collectVerdictItems(result.advisory, CheckStatus::warn, warnItems);
    // One failure outranks any number of warnings. With two failures and one warning the light is
    // fail, and the banner names the failures first and adds the warning in a second sentence;
    // with warnings alone the light is warn.
    if (!failItems.empty()) {
        light = Light::fail;
        bannerText = countText(failItems.size(), "critical issue found", "critical issues found") +
                     " \u2014 may block clean import.";
        if (!warnItems.empty())
            bannerText += " Plus " + countText(warnItems.size(), "item", "items") + " needing review.";
    } else if (!warnItems.empty()) {
        light = Light::warn;
        bannerText =
            "Importable, but " + countText(warnItems.size(), "item needs", "items need") + " review.";
    } else {
        light = Light::pass;
        // The number is the size of the summary; advisory rows are not counted in it.
        bannerText = "All " + std::to_string(result.summary.size()) + " critical checks passed. Safe to import or share.";
    }
}

std::vector<CheckEntry> AAFCheckVerdict::issues() const {
    auto out = failItems;
    out.insert(out.end(), warnItems.begin(), warnItems.end());
    return out;
}

std::optional<std::string> AAFCheckVerdict::explanation(const CheckEntry& of) {
    // A row's own text wins, even where the table has one for its key. An empty text counts as
    // missing.
    if (of.explanation && !of.explanation->empty()) return of.explanation;
    const auto& table = fallbackExplanations();
    // The exact key is tried first because the camel-case spellings would be lost by lower-casing:
    // "bitDepth" matches only as it stands. "BIT_DEPTH" matches on the second try, and a row with
    // an unknown key but the label "Bit depth" on the third.
    for (const auto& probe : {of.key, verdictLowered(of.key), verdictLowered(of.label)})
        if (auto at = table.find(probe); at != table.end()) return at->second;
    // The action is the last resort, so a known key shows its stock text and not the action.
    if (of.action && !of.action->empty()) return of.action;
    return std::nullopt;
}

} // namespace kadro
