#pragma once
// Making track names unique with a number: "Kick" -> "Kick 1", "FX 1" -> "FX 1 (2)", "Kick (2)" -> "Kick
// (3)". A stereo side's suffix as this system writes it ("_L", "_R") stays last, so the sides still
// pair: "FX 1_L" -> "FX 1 (2)_L". Names are compared ignoring letter case; held names are lower-cased.
// The one numbering rule of the names this system gives tracks; the host's own numbered copies
// ("FX.1") are NumberedCopyNames'. The candidate sequences and the search for a free one also serve the editor's
// lane names and the merged multi-AAF names, which read a name's own number their own way.
#include <cstdint>
#include <functional>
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
    // The name's created side suffix ("_L" or "_R") when something stands before it, or empty.
    static std::string_view sideSuffix(std::string_view name);
    static Candidates candidates(std::string_view after);
    // stem + " " + k + suffix for k = from, from + 1, ...
    static Candidates counting(std::string_view stem, std::int64_t from, std::string_view suffix = {});
    // The first candidate that `isFree` accepts; the sequence never ends, so one is always found.
    static std::string firstFree(Candidates candidates,
                                 const std::function<bool(const std::string&)>& isFree);
    // The first candidate whose lower-cased form is not held.
    static std::string next(std::string_view after, const std::set<std::string>& held);
    // The same number of names, unique among themselves and against `taken`, ignoring case.
    static std::vector<std::string> names(const std::vector<std::string>& forNames,
                                          const std::vector<std::string>& taken);
};

} // namespace kadro
