/*
 * Reads the session-wide values first (rates, the earliest row start, a clip-to-file table) and
 * then maps each track against them. A track is reduced to the rows of its first channel, its
 * fades are folded in by FadeAbsorber, and the resulting clips are matched to files and source
 * ranges by name. Name lookups try the exact name and then the name without its number suffix.
 * Timeline positions count from the earliest row, not from the session's start, and the payload's
 * start time code carries that distance.
 */
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMapper.h"

#include "Kadro2PanelUI/Core/PTX/FadeAbsorber.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "NorviProToolsKit/SessionText/SessionTextTimes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

namespace kadro {

namespace {

using SessionText = norvi::protools::ProToolsSessionText;

// Compares with the ASCII digits directly, so the locale plays no part and a negative char needs
// no cast.
bool mapperIsDigit(char c) {
    return c >= '0' && c <= '9';
}

// `name` without a final run of digits led by one of `separators`; unchanged when it has none.
std::string mapperWithoutNumberSuffix(const std::string& name, std::string_view separators) {
    std::size_t digits = name.size();
    while (digits > 0 && mapperIsDigit(name[digits - 1]))
        --digits;
    // A name of digits alone stays whole. With "_-" as separators "Kick_01" becomes "Kick"; with
    // "-" alone it is left unchanged. A name such as "_01" comes back empty.
    if (digits == name.size() || digits == 0) return name;
    if (separators.find(name[digits - 1]) == std::string_view::npos) return name;
    return name.substr(0, digits - 1);
}

std::optional<double> mapperDecimal(std::string_view text) {
    // std::from_chars does not accept a leading plus, so one is removed here; "+-5" keeps its plus
    // and is therefore rejected below.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "48000.0" is a number here, "48000 Hz" is not.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A track of several channels lists each clip once per channel: the rows of its first channel, and
// the number of channels the rows name.
std::pair<std::vector<SessionText::Row>, std::int64_t>
firstChannelRows(const std::vector<SessionText::Row>& rows) {
    // Without rows the minmax search would return end iterators, which must not be dereferenced.
    if (rows.empty()) return {rows, 1};
    const auto [low, high] = std::minmax_element(
        rows.begin(), rows.end(),
        [](const SessionText::Row& a, const SessionText::Row& b) { return a.channel < b.channel; });
    if (low->channel == high->channel) return {rows, 1};
    std::vector<SessionText::Row> first;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(first),
                 [&](const SessionText::Row& r) { return r.channel == low->channel; });
    // The count is the highest channel number rather than the number of distinct ones, so rows on
    // channels 1 and 6 give 6. The floor of 2 covers rows numbered 0 and 1.
    return {std::move(first), std::max<std::int64_t>(high->channel, 2)};
}

} // namespace

std::int64_t ProToolsSessionMapper::sampleRate(const std::string& text) {
    constexpr std::int64_t fallback = 48000;
    const auto value = mapperDecimal(text);
    if (!value || !std::isfinite(*value) || *value <= 0) return fallback;
    // The largest int64 rounds up to 2^63 as a double, so `>=` is needed to keep out a value that
    // llround could not represent.
    if (*value >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) return fallback;
    return std::llround(*value);
}

double ProToolsSessionMapper::frameRate(const std::string& timecodeFormat) {
    const auto first = std::find_if(timecodeFormat.begin(), timecodeFormat.end(), mapperIsDigit);
    if (first == timecodeFormat.end()) return 25;
    auto last = std::find_if_not(first, timecodeFormat.end(), mapperIsDigit);
    // The point belongs to the number only when a digit follows: "29.97 Drop" gives 29.97, while
    // "25." gives 25.
    if (last != timecodeFormat.end() && *last == '.' && last + 1 != timecodeFormat.end() &&
        mapperIsDigit(last[1]))
        last = std::find_if_not(last + 1, timecodeFormat.end(), mapperIsDigit);
    return mapperDecimal(std::string_view(&*first, static_cast<std::size_t>(last - first))).value_or(25);
}

std::map<std::string, std::string>
ProToolsSessionMapper::fileByClipName(const std::vector<SessionText::ClipFile>& clipFiles) {
    std::map<std::string, std::string> files;
    for (const auto& entry : clipFiles) {
        // The last entry to write a key wins, for shortened names too: after "Kick_01" and
        // "Kick_02", the key "Kick" leads to the file of "Kick_02".
        files[entry.clipName] = entry.sourceFile;
        const auto shortened = mapperWithoutNumberSuffix(entry.clipName, "_-");
        if (shortened != entry.clipName) files[shortened] = entry.sourceFile;
    }
    return files;
}

std::optional<std::string> ProToolsSessionMapper::side(const std::string& trackName,
                                                       const std::vector<std::string>& clipNames) {
    // A side in the track's own name settles it, and the clips are not looked at.
    if (const auto side = StereoSuffix::of(trackName)) return side->isLeft ? "left" : "right";
    bool left = false;
    bool right = false;
    for (const auto& name : clipNames) {
        // A trailing number such as "-01" would otherwise stand after the side suffix and hide it.
        const std::string clip = mapperWithoutNumberSuffix(name, "-");
        const auto side = StereoSuffix::of(clip);
        left = left || (side && side->isLeft);
        right = right || (side && !side->isLeft);
    }
    // Equal flags mean that no clip names a side or that both sides occur; neither case gives the
    // track one.
    if (left == right) return std::nullopt;
    return left ? "left" : "right";
}

std::string ProToolsSessionMapper::timecode(std::int64_t sample, std::int64_t sampleRate, double frameRate,
                                            const TimecodeLabel& from) {
    const auto label =
        frameRate > 0 ? TimecodeClock::countedLabel(sample, sampleRate, frameRate, from) : std::nullopt;
    return label.value_or(TimecodeLabel{}).formatted();
}

morvane::AAFSessionPayload ProToolsSessionMapper::payload(const SessionText& text,
                                                          const SourceRanges& sourceRanges) {
    const auto rate = sampleRate(text.sampleRate);
    const auto fps = frameRate(text.timecodeFormat);

    // The span covers the rows of all tracks, fades and further channels included. Rows at 48000
    // to 96000 and 72000 to 144000 give a start of 48000 and, at a rate of 48000, a duration of 2
    // seconds. Without any rows both ends are 0.
    std::optional<std::int64_t> start;
    std::optional<std::int64_t> end;
    for (const auto& t : text.tracks)
        for (const auto& row : t.rows) {
            start = std::min(start.value_or(row.startSample), row.startSample);
            end = std::max(end.value_or(row.endSample), row.endSample);
        }
    const auto sessionStart = start.value_or(0);
    const auto sessionEnd = end.value_or(0);

    const auto files = fileByClipName(text.clipFiles);
    morvane::AAFSessionPayload payload;
    for (std::size_t i = 0; i < text.tracks.size(); ++i)
        payload.tracks.push_back(
            track(text.tracks[i], static_cast<std::int64_t>(i), sessionStart, files, sourceRanges));

    payload.info.name = text.sessionName;
    payload.info.sampleRate = rate;
    payload.info.durationSeconds = static_cast<double>(sessionEnd - sessionStart) / static_cast<double>(rate);
    payload.info.timelineFPS = fps;
    // The first row's frame on the session's own clock: its start time code plus the row's distance.
    using norvi::protools::SessionTextTimes;
    // Used when the session's start time code gives no label: counting then begins at the default
    // label, with the drop-frame flag still taken from the format.
    TimecodeLabel from;
    from.dropFrame = SessionTextTimes::saysDropFrame(text.timecodeFormat);
    const auto origin = SessionTextTimes::sessionStartLabel(text.sessionStartTimecode, text.timecodeFormat);
    payload.info.timecodeStart = timecode(sessionStart, rate, fps, origin.value_or(from));
    return payload;
}

morvane::AAFSessionPayload::Track
ProToolsSessionMapper::track(const SessionText::Track& track, std::int64_t index, std::int64_t sessionStart,
                             const std::map<std::string, std::string>& files,
                             const SourceRanges& sourceRanges) {
    // The pointer leads into `sourceRanges`, so it holds as long as the caller's map is unchanged;
    // null means that no range is known.
    const auto rangeOf = [&](const std::string& name) -> const ClipSourceRange* {
        if (const auto it = sourceRanges.find(name); it != sourceRanges.end()) return &it->second;
        if (const auto it = sourceRanges.find(mapperWithoutNumberSuffix(name, "-")); it != sourceRanges.end())
            return &it->second;
        return nullptr;
    };
    // The row's own file comes first, with an empty one treated as absent. Both separators are
    // stripped here because fileByClipName stores its shortened keys that way.
    const auto fileOf = [&](const FadeAbsorber::Entry& entry) -> std::string {
        if (entry.sourceFile && !entry.sourceFile->empty()) return *entry.sourceFile;
        if (const auto it = files.find(entry.name); it != files.end()) return it->second;
        if (const auto it = files.find(mapperWithoutNumberSuffix(entry.name, "_-")); it != files.end())
            return it->second;
        return {};
    };

    const auto [rows, channels] = firstChannelRows(track.rows);
    // The range's start serves as the source in point, so a clip without a range is never extended
    // over a fade before it.
    const auto entries = FadeAbsorber::absorbingFades(rows, [&](const std::string& name) {
        const auto* range = rangeOf(name);
        return range ? std::optional<std::int64_t>(range->start) : std::nullopt;
    });

    morvane::AAFSessionPayload::Track out;
    out.index = index;
    out.name = track.name;
    std::vector<std::string> clipNames;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        const auto file = fileOf(entry);
        if (file.empty()) {
            Log::ptsl().info("[PTX] No source for " + Log::quoted(entry.name) + " on " +
                             Log::quoted(track.name));
            continue;
        }
        morvane::AAFSessionPayload::Clip clip;
        // The index is the place among the folded entries, counted before clips without a file are
        // skipped: if the second of three has none, the payload holds indexes 0 and 2.
        clip.index = static_cast<std::int64_t>(i);
        clip.name = entry.name;
        clip.timelineStartSamples = entry.startSample - sessionStart;
        clip.durationSamples = entry.endSample - entry.startSample;
        if (const auto* range = rangeOf(entry.name)) {
            // The source points follow the folded edges: a start of 2000 with a head extension of
            // 500 gives 1500, and the in point does not go below 0. A clip without a range leaves
            // both points unset.
            clip.sourceInSamples =
                std::max<std::int64_t>(0, std::min(range->start, range->start - entry.headExtension));
            clip.sourceOutSamples = range->end + entry.tailExtension;
        }
        clip.originalMediaPaths = std::vector<std::string>{file};
        clipNames.push_back(clip.name);
        out.clips.push_back(std::move(clip));
    }
    // A track of several channels gets a count and no side. Otherwise the side may come from clip
    // names, and only those of clips that found a file are considered.
    if (channels > 1) {
        out.channelCount = channels;
        for (auto& clip : out.clips)
            clip.channelCount = channels;
    } else {
        out.channel = side(track.name, clipNames);
    }
    return out;
}

// Counts the raw text, unlike payload(): a clip listed on two channels counts twice, and so does
// its fade.
ProToolsSessionMapper::Summary ProToolsSessionMapper::summary(const SessionText& text) {
    Summary summary;
    summary.name = text.sessionName;
    summary.sampleRate = sampleRate(text.sampleRate);
    // Takes the first run of digits, so "24-bit" gives 24. Without digits, or with a run too long
    // for int64, the depth stays unset.
    const auto first = std::find_if(text.bitDepth.begin(), text.bitDepth.end(), mapperIsDigit);
    if (first != text.bitDepth.end()) {
        const auto last = std::find_if_not(first, text.bitDepth.end(), mapperIsDigit);
        std::int64_t depth = 0;
        const auto [ptr, error] = std::from_chars(&*first, &*first + (last - first), depth);
        if (error == std::errc()) summary.bitDepth = depth;
    }
    summary.trackCount = static_cast<std::int64_t>(text.tracks.size());
    for (const auto& t : text.tracks)
        summary.clipCount += static_cast<std::int64_t>(t.rows.size());
    return summary;
}

} // namespace kadro
