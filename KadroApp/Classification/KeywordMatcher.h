#pragma once
// Weak category signals from clip and track names: keyword families of exact words and fragments.
// Keywords match whole words or whole parts of compound words, never pieces of other words.
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class KeywordMatcher {
public:
    enum class Strength { none = 0, partial = 1, exact = 2 };

    struct Family {
        std::vector<std::string> exactWords; // count only as (a compound part of) one of a name's first three words
        std::vector<std::string> fragments;  // count as a run of compound parts anywhere in the name, or its plural

        static const Family& speech();
        static const Family& speechInTracks(); // speech plus the recording words "boom" and "lav"
        static const Family& music();
        static const Family& sfx();
    };

    struct Signal {
        ClipCategory category = ClipCategory::unknown;
        bool isExact = false;

        bool operator==(const Signal&) const = default;
    };

    // `words` are the words of `name`, in any letter case.
    static Strength strength(const Family& of, const std::vector<std::string>& words, std::string_view name);
    // Lower-cased (composed) name without audio extensions, take counters, ".new" and a channel suffix.
    static std::string clipBaseName(std::string_view name);
    // Pieces between runs of "_-.,;:()[]" and white space; empty pieces kept.
    static std::vector<std::string> words(std::string_view of);
    // Compound parts, lower-cased and composed: the words split further where a lower-case letter meets
    // an upper-case one, before the last capital of a run followed by lower-case letters, and between
    // letters and digits ("DoorSlam2" gives "door", "slam", "2"; "UIClick" gives "ui", "click").
    static std::vector<std::string> parts(std::string_view of);
    // An exact word, else a sound-library category ID of an effect (UCSCatID), else a fragment.
    static std::optional<Signal> clipSignal(std::string_view name);
    static std::optional<Signal> trackSignal(std::string_view name);
};

} // namespace kadro
