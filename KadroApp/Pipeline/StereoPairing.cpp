/*
 * Decides which mono audio tracks are the two sides of one stereo recording, from their names,
 * clip layout and clip names, and marks the pairs on the tracks. detectPairs builds sorted rows
 * per track, pairs tracks whose names differ only in the side suffix, then tries neighbours, and
 * takes a pair only when layoutMatch finds their clips aligned. applying turns the resulting audio
 * positions back into tracks, so it needs the same audio tracks in the same order.
 * pairingByChannel renames hinted tracks to names that side can read, so it helps detectPairs only
 * when it runs first.
 */
#include "KadroApp/Pipeline/StereoPairing.h"

#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/RegularExpression.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <deque>
#include <map>

namespace kadro {
namespace {

constexpr std::int64_t kLayoutTolerance = 12000;

// Only mono tracks are sides of a pair; a track of two or more channels never is.
bool isMono(const Track& track) { return track.channelCount <= 1; }

// A track's name without the ".k" the session reader appends to the k-th later track of one name.
std::string_view unnumbered(std::string_view name) {
    const auto dot = name.find_last_of('.');
    // all_of is true for an empty range, so without the second test "Bed." would lose its dot;
    // "Bed.2" gives "Bed".
    if (dot == std::string_view::npos || dot + 1 == name.size()) return name;
    const auto digits = name.substr(dot + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return name;
    return name.substr(0, dot);
}

// A wider track exported as one mono track per channel, all under its name (numbered by the reader:
// "Bed", "Bed.1", "Bed.2"): each audio position that belongs to a run of more than two neighbours of
// one name. Such channels are never sides of a pair.
std::vector<bool> channelsOfWiderTracks(const std::vector<const Track*>& audio) {
    std::vector<bool> out(audio.size(), false);
    for (std::size_t from = 0; from < audio.size();) {
        std::size_t to = from + 1;
        while (to < audio.size() && unnumbered(audio[to]->name) == unnumbered(audio[from]->name))
            ++to;
        // A run of exactly two stays unflagged, since "Bed" and "Bed.1" may be the two sides of a
        // stereo track.
        if (to - from > 2) std::fill(out.begin() + static_cast<std::ptrdiff_t>(from), out.begin() + static_cast<std::ptrdiff_t>(to), true);
        from = to;
    }
    return out;
}

// Indices into the full track list of the audio tracks, in order.
std::vector<std::size_t> audioIndices(const std::vector<Track>& tracks) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].mediaType == MediaType::audio) out.push_back(i);
    return out;
}

// The source channel a clip plays, when it names both its source mob and the channel.
std::optional<std::string> sourceOf(const Clip& clip) {
    if (!clip.sourceMobID || clip.sourceMobID->empty() || !clip.sourceChannel) return std::nullopt;
    return *clip.sourceMobID + "#" + decimalText(*clip.sourceChannel);
}

// Rounds up, for n of zero or more: 75 percent of 3 is (225 + 99) / 100 = 3, where plain division
// would give 2.
std::int64_t ceilPercent(std::int64_t n, std::int64_t percent) {
    return (n * percent + 99) / 100;
}

} // namespace

std::string StereoPairing::trimmingTrailingWhitespace(std::string_view text) {
    return std::string(UnicodeText::trimmedTrailing(text));
}

// "Gtr _L " gives base "gtr", left, family "_l"; "Gtr_R" gives the same base and family with
// isLeft false, which lets detectPairs file both under one key. A name that is only a suffix gives
// an empty base.
std::optional<StereoPairing::Side> StereoPairing::side(std::string_view ofName) {
    const std::string n = trimmingTrailingWhitespace(UnicodeText::lowerCased(ofName));
    for (const auto& family : suffixFamilies) {
        for (bool isLeft : {true, false}) {
            std::string_view suffix = isLeft ? family.left : family.right;
            if (!std::string_view(n).ends_with(suffix)) continue;
            return Side{trimmingTrailingWhitespace(std::string_view(n).substr(0, n.size() - suffix.size())),
                        isLeft, std::string(family.left)};
        }
    }
    return std::nullopt;
}

std::string_view StereoPairing::matchedSuffix(const Side& side) {
    for (const auto& family : suffixFamilies)
        if (family.left == side.family) return side.isLeft ? family.left : family.right;
    return {};
}

// Reduces the clip names to one text that both sides of a split share: "Gtr_L-01" and "Gtr_R-01"
// both become "gtr". Sorting makes clip order irrelevant, but repeated names stay in. A clip
// absent from the table adds an empty name.
std::string StereoPairing::fingerprint(const Track& of, const ClipTable& clips) {
    static const RegularExpression counter(R"(-\d+$)");
    static const RegularExpression sideSuffix(R"([_.][lr]$)");
    std::vector<std::string> names;
    for (const auto& placed : of.clips) {
        auto it = clips.find(placed.clipID);
        std::string name = UnicodeText::lowerCased(it == clips.end() ? std::string() : it->second.name);
        // The counter goes first because sideSuffix looks only at the end: the other way round,
        // "gtr_l-01" would keep its "_l".
        names.push_back(sideSuffix.replacingAll(counter.replacingAll(name, ""), ""));
    }
    std::sort(names.begin(), names.end());
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i ? "|" : "") + names[i];
    return out;
}

std::vector<Track> StereoPairing::pairingByChannel(std::vector<Track> tracks, const ClipTable& clips) {
    auto hinted = [&](Track::Channel channel) {
        std::vector<std::size_t> out;
        for (std::size_t i : audioIndices(tracks)) {
            const auto& t = tracks[i];
            if (t.channel == channel && isMono(t) && !StereoSuffix::of(t.name))
                out.push_back(i);
        }
        return out;
    };
    const auto lefts = hinted(Track::Channel::left);
    const auto rights = hinted(Track::Channel::right);
    if (lefts.empty() || rights.empty()) return tracks;

    std::map<std::string, std::deque<std::size_t>> rightsByFingerprint;
    for (std::size_t r : rights)
        rightsByFingerprint[fingerprint(tracks[r], clips)].push_back(r);
    // A right leaves its queue when taken, so it serves one left; among rights with equal
    // fingerprints the topmost goes first.
    for (std::size_t l : lefts) {
        auto it = rightsByFingerprint.find(fingerprint(tracks[l], clips));
        if (it == rightsByFingerprint.end() || it->second.empty()) continue;
        std::size_t r = it->second.front();
        it->second.pop_front();
        // Copied, since the left track's name is overwritten before the right one is built from
        // it. The right track loses its own name: "Vox" and "Vox 2" become "Vox_L" and "Vox_R".
        const std::string base = tracks[l].name;
        tracks[l].name = base + "_L";
        tracks[r].name = base + "_R";
        Log::general().info("Paired stereo: " + Log::quoted(tracks[l].name) + " + " +
                            Log::quoted(tracks[r].name));
    }
    return tracks;
}

std::vector<StereoPairing::Row> StereoPairing::rows(const Track& of, const ClipTable& clips) {
    std::vector<Row> out;
    for (const auto& placed : of.clips) {
        auto it = clips.find(placed.clipID);
        if (it == clips.end())
            out.push_back(Row{placed.startSample, 0, {}});
        else
            out.push_back(
                Row{placed.startSample, it->second.durationSamples, it->second.name, sourceOf(it->second)});
    }
    // layoutMatch walks both lists forward once and relies on this ascending order.
    std::stable_sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.start < b.start; });
    return out;
}

std::optional<StereoPairing::RowMatch> StereoPairing::layoutMatch(const std::vector<Row>& x,
                                                                  const std::vector<Row>& y) {
    if (x.empty() || y.empty()) return std::nullopt;
    auto near = [](std::int64_t a, std::int64_t b) {
        return !CheckedArithmetic::apart(a, b, kLayoutTolerance);
    };
    RowMatch matched;
    std::size_t i = 0, j = 0;
    // On a mismatch the row that starts earlier is passed over, or y's row when both start
    // together. Either way one index moves on, so a row is matched at most once.
    while (i < y.size() && j < x.size()) {
        if (near(x[j].start, y[i].start) && near(x[j].duration, y[i].duration)) {
            matched.emplace_back(x[j], y[i]);
            ++i;
            ++j;
        } else if (x[j].start >= y[i].start) {
            ++i;
        } else {
            ++j;
        }
    }
    // n is the larger clip count, so extra clips on either side count against the match. 5 clips
    // need max(4, 3) = 4 matches and 20 need max(16, 18) = 18: more than two unmatched clips
    // always fail.
    const auto n = static_cast<std::int64_t>(std::max(x.size(), y.size()));
    const std::int64_t required = std::max<std::int64_t>({ceilPercent(n, 80), n - 2, 1});
    if (static_cast<std::int64_t>(matched.size()) < required) return std::nullopt;
    return matched;
}

// "Audio 1-02" gives base "Audio 1" and number 2. The whole name must match, so the last counter
// is the one split off, and a longer digit run as in "take_2024" gives nothing.
std::optional<StereoPairing::Counter> StereoPairing::trailingCounter(std::string_view name) {
    static const RegularExpression pattern(R"((.*?)[-_.](\d{1,3}))");
    auto m = pattern.wholeMatch(UnicodeText::trimmed(name));
    if (!m) return std::nullopt;
    auto digits = m->group(2);
    std::int64_t number = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt; // digits of other scripts
    return Counter{std::string(m->group(1)), number};
}

// True means the first track of the match is the left side, false the second, and no value that
// the names do not settle it. The clip with the lower counter votes for its track as left.
std::optional<bool> StereoPairing::clipNamesProveASplit(const RowMatch& pairs) {
    if (pairs.empty()) return std::nullopt;
    std::int64_t agree = 0, lower = 0, higher = 0;
    for (const auto& [a, b] : pairs) {
        // Two clips playing the same channel of one source are one recording twice, not two sides.
        if (a.source && a.source == b.source) continue;
        auto ca = trailingCounter(a.name);
        auto cb = trailingCounter(b.name);
        if (ca && cb && ca->base == cb->base && ca->number != cb->number) {
            ++agree;
            ++(ca->number < cb->number ? lower : higher);
        } else if (!a.name.empty() && a.name == b.name) {
            ++agree;
        }
    }
    // Rows skipped for a shared source still count in pairs.size(), so they weigh against a split:
    // of 4 pairs, 3 must agree.
    if (agree < ceilPercent(static_cast<std::int64_t>(pairs.size()), 75)) return std::nullopt;
    // Only identical names agreed here, so no counter tells the sides apart and the first track is
    // taken as left.
    if (lower + higher == 0) return true;
    // 4 votes against 1 pass, as 80 percent of 5 is 4; 3 against 1 fail, as 80 percent of 4 rounds
    // up to 4.
    if (std::max(lower, higher) < ceilPercent(lower + higher, 80)) return std::nullopt;
    return lower >= higher;
}

StereoPairing::Detection StereoPairing::detectPairs(const std::vector<Track>& tracks,
                                                    const ClipTable& clips) {
    std::vector<const Track*> audio;
    for (std::size_t i : audioIndices(tracks))
        audio.push_back(&tracks[i]);
    const auto widerChannels = channelsOfWiderTracks(audio);
    // These three run parallel to audio: index p is the same track in each, and is the position
    // that Detection reports.
    std::vector<bool> canPair;
    std::vector<std::vector<Row>> rowsOf;
    std::vector<std::optional<Side>> sides;
    for (std::size_t p = 0; p < audio.size(); ++p) {
        canPair.push_back(isMono(*audio[p]) && !widerChannels[p]);
        rowsOf.push_back(rows(*audio[p], clips));
        sides.push_back(canPair.back() ? side(audio[p]->name) : std::nullopt);
    }

    struct Slot {
        std::optional<std::size_t> left, right;
    };
    // Keeps the keys in order of first appearance; iterating slots would yield the pairs
    // alphabetically.
    std::vector<std::string> keyOrder;
    std::map<std::string, Slot> slots;
    for (std::size_t p = 0; p < audio.size(); ++p) {
        if (!sides[p]) continue;
        // With the family in the key, "Gtr_L" and "Gtr.R" do not meet here, though the neighbour
        // pass below can still pair them. Of two tracks with the same key and side, the later one
        // holds the slot.
        std::string key = sides[p]->base + "|" + sides[p]->family;
        auto [it, inserted] = slots.try_emplace(key);
        if (inserted) keyOrder.push_back(key);
        (sides[p]->isLeft ? it->second.left : it->second.right) = p;
    }

    Detection detection;
    std::vector<bool> paired(audio.size(), false);
    auto pair = [&](std::size_t left, std::size_t right, Pair::Source source) {
        detection.pairs.push_back(
            Pair{static_cast<std::int64_t>(left), static_cast<std::int64_t>(right), source});
        paired[left] = paired[right] = true;
    };
    for (const auto& key : keyOrder) {
        const Slot& slot = slots[key];
        if (slot.left && slot.right && layoutMatch(rowsOf[*slot.left], rowsOf[*slot.right]))
            pair(*slot.left, *slot.right, Pair::Source::name);
    }
    for (std::size_t p = 0; p < audio.size(); ++p)
        if (sides[p] && !paired[p]) detection.unproven.insert(static_cast<std::int64_t>(p));

    // Two unsuffixed neighbours whose clips' names count up, as the channels of a split recording do.
    auto splitNeighbours = [&](std::size_t a, std::size_t b) -> std::optional<bool> {
        if (!canPair[a] || !canPair[b] || sides[a] || sides[b]) return std::nullopt;
        const auto m = layoutMatch(rowsOf[a], rowsOf[b]);
        return m ? clipNamesProveASplit(*m) : std::nullopt;
    };
    for (std::size_t p = 0; p + 1 < audio.size(); ++p) {
        const std::size_t q = p + 1;
        if (paired[p] || paired[q] || !canPair[p] || !canPair[q]) continue;
        auto m = layoutMatch(rowsOf[p], rowsOf[q]);
        if (!m) continue;
        std::optional<bool> upperIsLeft;
        // Opposite sides are enough here, whatever the bases, since the clips already align. Two
        // equal sides, or a suffix on just one track, leave upperIsLeft empty and make no pair.
        if (sides[p] && sides[q]) {
            if (sides[p]->isLeft != sides[q]->isLeft) upperIsLeft = sides[p]->isLeft;
        } else if (!sides[p] && !sides[q]) {
            upperIsLeft = clipNamesProveASplit(*m);
            // A run of more than two such neighbours is a wider recording's channels, not a pair.
            if ((p > 0 && splitNeighbours(p - 1, p)) || (q + 1 < audio.size() && splitNeighbours(q, q + 1)))
                upperIsLeft.reset();
        }
        if (!upperIsLeft) continue;
        if (*upperIsLeft)
            pair(p, q, Pair::Source::clips);
        else
            pair(q, p, Pair::Source::clips);
        detection.unproven.erase(static_cast<std::int64_t>(p));
        detection.unproven.erase(static_cast<std::int64_t>(q));
    }
    return detection;
}

std::vector<Track> StereoPairing::applying(const Detection& detection, std::vector<Track> to) {
    // Maps audio positions to places in the full list: if the second track is not audio, position
    // 1 is index 2 when the third is. The pointers from at stay valid because the vector is not
    // resized.
    const auto index = audioIndices(to);
    auto at = [&](std::int64_t position) -> Track* {
        if (position < 0 || static_cast<std::size_t>(position) >= index.size()) return nullptr;
        return &to[index[static_cast<std::size_t>(position)]];
    };
    for (const auto& pair : detection.pairs) {
        Track* left = at(pair.left);
        Track* right = at(pair.right);
        if (!left || !right) continue; // a detection of another track list
        const std::string id = "sp-" + decimalText(pair.left) + "-" + decimalText(pair.right);
        left->channel = Track::Channel::left;
        right->channel = Track::Channel::right;
        left->stereoPairID = right->stereoPairID = id;
        if (pair.source == Pair::Source::clips)
            Log::general().info("Stereo pair: " + Log::quoted(left->name) + " + " + Log::quoted(right->name) +
                                " (names kept, paired as " + id + ")");
    }
    for (std::int64_t position : detection.unproven) {
        Track* t = at(position);
        // Only a left or right hint is cleared; another channel value stays, and so does the
        // suffix in the name.
        if (!t || (t->channel != Track::Channel::left && t->channel != Track::Channel::right)) continue;
        t->channel.reset();
        Log::general().info("Cleared unproven channel hint on " + Log::quoted(t->name) +
                            " (no confirmed stereo partner)");
    }
    return to;
}

} // namespace kadro
