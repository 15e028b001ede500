#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvi::rename {

// Turns a name into its cleaned text (no audio extension, no tempo tag) and its normalised bytes:
// ASCII letters (case kept), digits and single spaces, which the automaton searches.
class Normalizer {
public:
    struct Result {
        std::string cleaned;                // UTF-8
        std::vector<std::uint8_t> normalized;

        bool operator==(const Result&) const = default;
    };

    Normalizer() = delete;

    // Pure and re-entrant; never fails (invalid UTF-8 is tolerated).
    static Result normalizeBytes(std::string_view name);

private:
    static std::string stripBPM(std::string_view text);
};

} // namespace norvi::rename
