#pragma once
// The channel width of the selected tracks: Track › Change Track Width › Stereo or Mono, then the
// "Changing the channel width" confirmations answered (OK, else Yes) until Pro Tools is quiet. Whether
// the widths changed is for the caller to read back.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/ProToolsConfirmations.h"

#include <asio/awaitable.hpp>

#include <cstdint>

namespace kadro {

class ProToolsChannelWidth {
public:
    ProToolsChannelWidth() = delete;

    static constexpr const char* confirmationText = "Changing the channel width";
    static inline const std::vector<std::string> confirmationLabels = {"OK", "Yes"};

    // How many confirmations were answered.
    static asio::awaitable<std::int64_t> change(bool toStereo, AXNode application,
                                                ProToolsConfirmations::QuietPolicy policy,
                                                std::shared_ptr<Clock> clock, ConditionWait pressWait);
};

} // namespace kadro
