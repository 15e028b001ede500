#pragma once
// Making track names unique with a number: "Kick" -> "Kick 1", "FX 1" -> "FX 1 (2)", "Kick (2)" -> "Kick
// (3)". A stereo side's suffix stays last, so the sides still pair: "FX 1_L" -> "FX 1 (2)_L". Names are
// compared ignoring letter case; held names are lower-cased. The one numbering rule of the names this
// system gives tracks; the host's own numbered copies ("FX.1") are NumberedCopyNames'.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class TrackNameDedupe {
public:
    struct Split {
        std::string base;
        std::optional<std::int64_t> number; // a " (n)" suffix with 2 <= n <= 9999, no leading zero

        bool operator==(const Split&) const = default;
    };

    // The endless sequence of replacement names for one name, produced on demand.
    class Candidates {
    public:
        std::string next();

    private:
        friend class TrackNameDedupe;
        enum class Form { parenthesised, spaced };
        std::string stem_;
        std::string suffix_; // "_L", "_R" or empty
        Form form_ = Form::spaced;
        std::int64_t k_ = 1;
    };

    static Split split(std::string_view name);
    // The name's stereo side suffix, "_L" or "_R", or empty.
    static std::string_view sideSuffix(std::string_view name);
    static Candidates candidates(std::string_view after);
    // The first candidate whose lower-cased form is not held.
    static std::string next(std::string_view after, const std::set<std::string>& held);
    // The same number of names, unique among themselves and against `taken`, ignoring case.
    static std::vector<std::string> names(const std::vector<std::string>& forNames,
                                          const std::vector<std::string>& taken);
};

} // namespace kadro
