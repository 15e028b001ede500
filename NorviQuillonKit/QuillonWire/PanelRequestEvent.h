#pragma once
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

#include <cstdint>
#include <variant>
#include <vector>

namespace quillon {

// One event of a request, for callers that want the answers as a stream of values.
struct PanelRequestEvent {
    struct Cancelled {
        friend bool operator==(Cancelled, Cancelled) = default;
    };
    using Result = std::vector<std::uint8_t>;

    std::variant<PanelProgress, Result, PanelErrorFrame, Cancelled> value;

    friend bool operator==(const PanelRequestEvent&, const PanelRequestEvent&) = default;
};

} // namespace quillon
