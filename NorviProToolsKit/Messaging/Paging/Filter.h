#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <string>

namespace norvi::protools {

// One entry of a track-list filter list; `filter` is a filter token chosen by the track commands.
struct Filter {
    std::string filter;
    bool is_inverted;

    static constexpr std::tuple keys{BodyKey{"filter", &Filter::filter},
                                     BodyKey{"is_inverted", &Filter::is_inverted}};
};

} // namespace norvi::protools
