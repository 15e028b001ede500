#pragma once
// The rows of the session-data options column, as the step model stands: which blocks exist, each row's
// label, value, lock and what it writes. The column widget draws them with the settings row kit.
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace kadro {

struct SessionDataColumnModel {
    SessionDataColumnModel() = delete;

    struct Row {
        enum class Kind { toggle, checkbox, radio, dropdown, value, note };
        enum class Trailing { none, handleSize, timecode };

        Kind kind = Kind::note;
        QString label; // the note's text for a note
        bool isOn = false; // toggle and checkbox on, radio selected
        bool isEnabled = true;
        std::vector<std::pair<int, QString>> options; // dropdown choices by value
        int value = 0;                                // dropdown value
        Trailing trailing = Trailing::none;
        QString help;
        bool dividerBefore = false;
        std::function<void(bool)> onChange;  // toggle, checkbox
        std::function<void()> action;        // radio
        std::function<void(int)> onSelect;   // dropdown
    };
    struct Block {
        QString title;
        std::vector<Row> rows;
    };

    // Writes go through `model`, which must outlive the rows' actions.
    static std::vector<Block> blocks(SessionDataViewModel& model);
};

} // namespace kadro
