#pragma once
// Pro Tools' "Duplicate Tracks" dialog: opened through Track › Duplicate…, the count written and read
// back (typed when the write does not show), every option box ticked (the boxes found in one walk of
// the dialog), then OK. A count or box that cannot be set cancels the dialog before the error is passed on.
#include "KadroApp/Automation/AXNode.h"
#include "KadroApp/Automation/ProToolsKeyboard.h"
#include "KadroShared/Core/Async/ConditionWait.h"

#include <asio/awaitable.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class ProToolsDuplicateTracks {
public:
    ProToolsDuplicateTracks() = delete;

    static constexpr const char* windowTitle = "Duplicate Tracks";
    static constexpr std::array<std::string_view, 8> optionCheckboxes = {"Active Playlist",
                                                                         "Alternate Playlists",
                                                                         "Automation",
                                                                         "Inserts",
                                                                         "Sends",
                                                                         "Markers",
                                                                         "Group assignments",
                                                                         "Insert after last selected track"};

    // The option titles the dialog did not offer, in table order.
    static asio::awaitable<std::vector<std::string>> duplicate(std::int64_t count, AXNode application,
                                                               ProToolsKeyboard keyboard, ConditionWait wait);
    static asio::awaitable<void> setCount(std::int64_t count, AXNode window, ProToolsKeyboard keyboard,
                                          ConditionWait wait);
    static asio::awaitable<std::vector<std::string>> tickOptions(AXNode window, ConditionWait wait);
    // Cancel, else Escape when Pro Tools is in front; failures are logged only.
    static asio::awaitable<void> cancel(AXNode window, AXNode application, ProToolsKeyboard keyboard,
                                        ConditionWait wait);
    static asio::awaitable<std::optional<AXNode>> countField(AXNode window);
    struct TitledBox {
        std::string title;
        AXNode box;
    };
    // The window's check boxes that have a title, to a depth of 6, in tree order: one walk, each node's
    // role read and a box's title.
    static asio::awaitable<std::vector<TitledBox>> checkboxes(AXNode window);
};

} // namespace kadro
