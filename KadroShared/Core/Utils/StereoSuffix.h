#pragma once
// A track name's stereo side suffix: "_L", "_R", ".L" or ".R" in either letter case, as its last two
// characters. The wider left/right endings ("-L", " Left", "(L)" ...) are the stereo pairing's own.
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct StereoSuffix {
    std::string_view base;   // the name without the suffix, letter case kept; may be empty
    std::string_view suffix; // as written
    bool isLeft = false;

    // None when the name ends in none of the four.
    static std::optional<StereoSuffix> of(std::string_view name);
    // Only "_L" and "_R" as this system writes the sides it makes.
    static std::optional<StereoSuffix> ofCreated(std::string_view name);
    // The other side's suffix, lower-cased, with the same separator ("_L" gives "_r", ".r" gives ".l").
    std::string lowerPartner() const;
};

} // namespace kadro
