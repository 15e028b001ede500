#pragma once
// The host's numbered copies: a track that arrives under a name already taken is named after it with
// "." and a counter ("FX", "FX.1", "FX.2"). The one place that predicts those names, recognises them,
// and gives them where a track is to read as such a copy. Names compare as exact text.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace kadro {

struct NumberedCopyNames {
    std::set<std::string> usedNames;                // every name handed out or reserved
    std::map<std::string, std::int64_t> nextSuffix; // per name, the next counter to try; absent: 1

    // `requested` when free, else its numbered copy; the result is taken.
    std::string uniquify(const std::string& requested);
    // `name` + "." + the first free counter from the name's next one; the result is taken.
    std::string copyOf(const std::string& name);

    // Whether `name` ends in "." and decimal digits, the form the host keeps for its copies.
    static bool isNumbered(std::string_view name);
    // Whether `name` is a numbered copy of `of` ("FX.1" of "FX").
    static bool isCopyOf(std::string_view name, std::string_view of);
};

} // namespace kadro
