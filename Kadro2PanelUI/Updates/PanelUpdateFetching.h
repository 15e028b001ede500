#pragma once
#include "Kadro2PanelUI/Platform/WebServiceError.h"
#include "Kadro2PanelUI/Updates/PanelUpdate.h"

#include <asio/awaitable.hpp>

#include <variant>

namespace kadro {

using PanelUpdateError = WebServiceError;
// The published release (none when nothing is published for this build), or why there is no answer.
using PanelUpdateResult = std::variant<std::optional<PanelUpdate>, PanelUpdateError>;

// Where the update store learns of the latest release; never throws.
class PanelUpdateFetching {
public:
    virtual ~PanelUpdateFetching() = default;
    virtual asio::awaitable<PanelUpdateResult> latest() = 0;
};

} // namespace kadro
