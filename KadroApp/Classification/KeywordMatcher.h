#pragma once
// Weak category signals from clip and track names: keyword families of exact words and fragments.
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
        std::vector<std::string> exactWords; // count only as one of a name's first three words
        std::vector<std::string> fragments;  // count inside any word or the whole name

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

    // `name` is already lower-cased by the caller.
    static Strength strength(const Family& of, const std::vector<std::string>& words, std::string_view name);
    // Lower-cased (composed) name without audio extensions, take counters, ".new" and a channel suffix.
    static std::string clipBaseName(std::string_view name);
    // Pieces between runs of "_-.,;:()[]" and white space; empty pieces kept.
    static std::vector<std::string> words(std::string_view of);
    static std::optional<Signal> clipSignal(std::string_view name);
    static std::optional<Signal> trackSignal(std::string_view name);
};

} // namespace kadro
