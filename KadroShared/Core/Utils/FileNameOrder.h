#pragma once
#include <string_view>

namespace kadro {

// The order a file browser shows names in: by the user's locale, letter case ignored, runs of digits
// compared by their value ("Take1" < "take2" < "Take10").
class FileNameOrder {
public:
    // True when `a` sorts before `b`; names that compare the same give false both ways.
    static bool less(std::string_view a, std::string_view b);
};

} // namespace kadro
