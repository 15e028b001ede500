#pragma once
// Which mono tracks form a left/right stereo pair, and which side of a pair a name denotes.
// Pure functions over the project model; positions count audio tracks only.
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/Track.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kadro {

class StereoPairing {
public:
    using ClipTable = std::unordered_map<EntityID<Clip>, Clip>;

    struct SuffixFamily {
        std::string_view left;
        std::string_view right;
    };
    // No suffix ends with another, so at most one matches a name.
    static constexpr std::array<SuffixFamily, 11> suffixFamilies{{
        {"_left", "_right"},
        {".left", ".right"},
        {"-left", "-right"},
        {" left", " right"},
        {"(l)", "(r)"},
        {"_lt", "_rt"},
        {".lt", ".rt"},
        {"_l", "_r"},
        {".l", ".r"},
        {"-l", "-r"},
        {" l", " r"},
    }};

    struct Side {
        std::string base; // lower-cased name without the suffix and trailing white space
        bool isLeft = false;
        std::string family; // the family's left suffix, also when its right suffix matched

        bool operator==(const Side&) const = default;
    };

    struct Pair {
        enum class Source { name, clips };
        std::int64_t left = 0; // position among the audio tracks
        std::int64_t right = 0;
        Source source = Source::name;

        bool operator==(const Pair&) const = default;
    };

    struct Detection {
        std::vector<Pair> pairs;         // name pairs first, then neighbour pairs top to bottom
        std::set<std::int64_t> unproven; // positions with a side suffix left without a partner

        bool operator==(const Detection&) const = default;
    };

    // One placed clip as the layout comparison sees it.
    struct Row {
        std::int64_t start = 0;
        std::int64_t duration = 0;
        std::string name;
        // The source channel the clip plays (its source mob and channel), when the clip names both.
        std::optional<std::string> source{};
    };
    using RowMatch = std::vector<std::pair<Row, Row>>;

    static std::optional<Side> side(std::string_view ofName);
    // The suffix that matched: the family's left suffix or its right one.
    static std::string_view matchedSuffix(const Side& side);
    static std::string trimmingTrailingWhitespace(std::string_view text);

    // Left- and right-hinted tracks without a side suffix whose clips agree get "_L" and "_R" names.
    static std::vector<Track> pairingByChannel(std::vector<Track> tracks, const ClipTable& clips);
    static Detection detectPairs(const std::vector<Track>& tracks, const ClipTable& clips);
    // Sets channel and pair identifier on each pair; clears left/right hints of unproven tracks.
    static std::vector<Track> applying(const Detection& detection, std::vector<Track> to);

    // Internal steps, open for tests.
    static std::string fingerprint(const Track& of, const ClipTable& clips);
    static std::vector<Row> rows(const Track& of, const ClipTable& clips);
    static std::optional<RowMatch> layoutMatch(const std::vector<Row>& x, const std::vector<Row>& y);
    struct Counter {
        std::string base;
        std::int64_t number = 0;
    };
    static std::optional<Counter> trailingCounter(std::string_view name);
    static std::optional<bool> clipNamesProveASplit(const RowMatch& pairs);
};

} // namespace kadro
