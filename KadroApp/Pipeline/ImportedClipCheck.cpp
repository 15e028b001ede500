/*
 * Compares clip starts of the project with those in the session's text to tell which clips are
 * absent. `expected` builds the list from the project; `missing` rescales it, gathers the
 * session's starts per track, lets all tracks vote on one offset and pairs each clip with one row;
 * `warning` turns the remainder into text and items. The helpers hand on maps from track name to
 * sorted starts, an order the binary search in `missing` relies on.
 */
#include "KadroApp/Pipeline/ImportedClipCheck.h"

#include "KadroApp/Pipeline/Movements/ClipEvent.h"

#include "KadroShared/Core/Utils/NumberedCopyNames.h"
#include "KadroShared/Core/Utils/Timecode.h"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_set>

namespace kadro {

namespace {

using Text = norvi::protools::ProToolsSessionText;

// Clip starts of each track's first channel, fades left out, in order.
std::map<std::string, std::vector<std::int64_t>> rowStarts(const Text& text) {
    std::map<std::string, std::vector<std::int64_t>> out;
    for (const auto& track : text.tracks) {
        // Stays at the maximum when the track has no clip other than fades, which leaves its list
        // empty. Reading a single channel keeps a stereo clip from counting twice.
        auto first = std::numeric_limits<std::int64_t>::max();
        for (const auto& row : track.rows)
            if (!ClipEvent::isFadeName(row.clipName)) first = std::min(first, row.channel);
        auto& starts = out[track.name];
        for (const auto& row : track.rows)
            if (row.channel == first && !ClipEvent::isFadeName(row.clipName)) starts.push_back(row.startSample);
    }
    for (auto& [name, starts] : out)
        std::sort(starts.begin(), starts.end());
    return out;
}

// Each expected track's starts, with those of the host's numbered copies of it that are not expected
// tracks themselves.
std::map<std::string, std::vector<std::int64_t>>
startsOfExpectedTracks(const std::vector<ImportedClipCheck::Expected>& expected,
                       const std::map<std::string, std::vector<std::int64_t>>& rows) {
    std::set<std::string> tracks;
    for (const auto& clip : expected)
        tracks.insert(clip.track);
    std::map<std::string, std::vector<std::int64_t>> out;
    for (const auto& [name, starts] : rows) {
        // An exact name wins over being a copy, so an expected track that looks like a numbered
        // copy of another keeps its own starts. Otherwise the first matching track in name order
        // takes them.
        std::string owner = tracks.contains(name) ? name : "";
        for (auto t = tracks.begin(); owner.empty() && t != tracks.end(); ++t)
            if (NumberedCopyNames::isCopyOf(name, *t)) owner = *t;
        if (owner.empty()) continue;
        auto& merged = out[owner];
        merged.insert(merged.end(), starts.begin(), starts.end());
    }
    // Starts of a track and its copies were appended one list after the other, so the merged list
    // needs sorting again.
    for (auto& [name, starts] : out)
        std::sort(starts.begin(), starts.end());
    return out;
}

std::int64_t rescaled(std::int64_t value, std::int64_t from, std::int64_t to) {
    // An unknown rate, zero or negative, leaves the position as it is.
    if (from <= 0 || to <= 0 || from == to) return value;
    // Adding a half before the cast rounds to the nearest sample: 100 at 48000 becomes 91.875 at
    // 44100, so 92.
    return static_cast<std::int64_t>(static_cast<long double>(value) * to / from + 0.5L);
}

// The offset most (row, clip) pairs of a track agree on, within `tolerance`; none without a pair.
std::optional<std::int64_t> agreedOffset(const std::vector<ImportedClipCheck::Expected>& expected,
                                         const std::map<std::string, std::vector<std::int64_t>>& rows,
                                         std::int64_t tolerance) {
    constexpr std::size_t pairLimit = 250000; // per track, so a crowded track stays cheap
    std::vector<std::int64_t> differences;
    std::map<std::string, std::size_t> pairs;
    for (const auto& clip : expected) {
        const auto found = rows.find(clip.track);
        if (found == rows.end()) continue;
        for (const auto start : found->second) {
            // The count runs across all clips of the track, so once the limit is passed its later
            // clips add nothing either.
            if (++pairs[found->first] > pairLimit) break;
            differences.push_back(start - clip.start);
        }
    }
    if (differences.empty()) return std::nullopt;
    std::sort(differences.begin(), differences.end());
    // The widest run of differences within one tolerance window; its middle is the offset.
    std::size_t best = 0, bestFrom = 0, from = 0;
    // Sliding window over the sorted differences. For 100, 100, 101, 5000 and a tolerance of 2 the
    // best run has three entries from index 0, and index 0 + 3 / 2 = 1 gives 100. On a tie the
    // smaller offset stays, because only a longer run replaces it.
    for (std::size_t to = 0; to < differences.size(); ++to) {
        while (differences[to] - differences[from] > tolerance) ++from;
        if (to - from + 1 > best) {
            best = to - from + 1;
            bestFrom = from;
        }
    }
    return differences[bestFrom + best / 2];
}

} // namespace

std::vector<ImportedClipCheck::Expected>
ImportedClipCheck::expected(const Project& original, const Project& edited,
                            const std::map<std::string, std::string>& renamedForImport) {
    std::unordered_set<EntityID<Track>> kept;
    for (const auto& t : edited.tracks)
        kept.insert(t.id);
    std::vector<Expected> out;
    for (const auto& track : original.tracks) {
        // Tracks without a source index, non-audio tracks and those removed in the edit are not
        // awaited. The clips come from the original, so moving them in the edit does not change
        // what is expected.
        if (track.mediaType != MediaType::audio || !track.sourceTrackIndex || !kept.contains(track.id)) continue;
        const auto renamed = renamedForImport.find(track.proToolsName);
        const auto& name = renamed != renamedForImport.end() ? renamed->second : track.proToolsName;
        for (const auto& placed : track.clips) {
            // A placement whose clip is unknown is still expected, with an empty name that
            // `warning` prints as "a clip".
            const auto clip = original.clips.find(placed.clipID);
            const auto label = Timecode::label(placed.startSample, original.sampleRate, original.frameRate,
                                               original.startTimecode);
            out.push_back({name, clip != original.clips.end() ? clip->second.name : "", placed.startSample,
                           label.value_or("")});
        }
    }
    return out;
}

std::vector<ImportedClipCheck::Expected> ImportedClipCheck::missing(const std::vector<Expected>& expected,
                                                                    const Text& text,
                                                                    std::int64_t projectSampleRate,
                                                                    std::int64_t sessionSampleRate,
                                                                    std::int64_t tolerance) {
    // Rescaling works on a copy, so that the result can hand back the entries with the project's
    // own positions.
    auto placed = expected;
    for (auto& clip : placed)
        clip.start = rescaled(clip.start, projectSampleRate, sessionSampleRate);
    auto rows = startsOfExpectedTracks(placed, rowStarts(text));
    // Without an offset, when no expected track has a row to compare, every expected clip is
    // reported.
    const auto offset = agreedOffset(placed, rows, tolerance);
    std::vector<Expected> out;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        auto& starts = rows[placed[i].track];
        if (offset) {
            const auto want = placed[i].start + *offset;
            // First start not below the window; if it also lies under the upper bound it is the
            // match. With a wanted start of 1000 and a tolerance of 2, starts from 998 to 1002
            // count.
            const auto near = std::lower_bound(starts.begin(), starts.end(), want - tolerance);
            if (near != starts.end() && *near <= want + tolerance) {
                // Two clips expected at the same place therefore need two rows, and erasing keeps
                // the list sorted for the next search.
                starts.erase(near); // each row stands for one clip
                continue;
            }
        }
        out.push_back(expected[i]);
    }
    return out;
}

// An entry reads "door (FX, 01:00:10:00)", or "door (FX)" without a timecode. An empty list still
// yields a text, with a count of 0.
std::pair<std::string, std::vector<IssueItem>> ImportedClipCheck::warning(const std::vector<Expected>& missing) {
    std::string names;
    std::vector<IssueItem> items;
    for (const auto& clip : missing) {
        names += (names.empty() ? "" : ", ") + (clip.clip.empty() ? std::string("a clip") : clip.clip) + " (" +
                 clip.track + (clip.timecode.empty() ? "" : ", " + clip.timecode) + ")";
        items.push_back(IssueItem{clip.track, clip.clip,
                                  clip.timecode.empty() ? std::nullopt : std::optional(clip.timecode)});
    }
    return {std::to_string(missing.size()) + " clip(s) of the AAF are not in the session after the import: " + names,
            std::move(items)};
}

} // namespace kadro
