// The Duplicate Tracks dialog: a count field, the option boxes, OK and Cancel; OK makes the copies.
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/UI/StandInGestureWindows.h"
#include "StandIns/ProTools/UI/StandInKeyboardLayouts.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace standin {

namespace {

using Element = UIModel::Element;
using CountField = StandInGestureWindows::DuplicateScenario::CountField;

// These strings serve both as check box titles and as the keys a scenario's missing and stuck
// options are compared with, so a spelling changed here has to change in the scenarios too.
constexpr std::array<const char*, 8> duplicateOptions = {"Active Playlist",
                                                         "Alternate Playlists",
                                                         "Automation",
                                                         "Inserts",
                                                         "Sends",
                                                         "Markers",
                                                         "Group assignments",
                                                         "Insert after last selected track"};
constexpr std::uint16_t escapeKeyCode = 53;
// A key position, not a letter: code 0 types "a" in the US table and "q" in the French one.
constexpr std::uint16_t aKeyCode = 0;

// Reduces a key event to its digits. Characters carried by the event win; without them the code is
// looked up in the US table, so code 19 gives "2", keypad code 83 gives "1" and code 0 gives an
// empty string. The unshifted column is read whatever the flags say.
std::string typedCharacters(const kadro::KeyEvent& key) {
    std::u16string units = key.characters;
    if (units.empty() && key.keyCode < 128) units = StandInKeyboardLayouts::us().plain[key.keyCode];
    std::string out;
    for (const char16_t unit : units)
        if (unit >= u'0' && unit <= u'9') out.push_back(static_cast<char>(unit));
    return out;
}

} // namespace

// A dialog without a field and a value that is not text both give nullopt, so callers supply their
// own default.
std::optional<std::string> StandInGestureWindows::countText() const {
    const auto field = locked([this] { return countField_; });
    if (!field) return std::nullopt;
    const auto value = model_->attribute(*field, "AXValue");
    const auto* text = std::get_if<std::string>(&value);
    return text ? std::optional(*text) : std::nullopt;
}

void StandInGestureWindows::openDuplicate() {
    const DuplicateScenario scenario = [this] {
        std::lock_guard lock(mutex_);
        return duplicateScenario_;
    }();
    const Id window =
        model_->addWindow(model_->proToolsApplication(),
                          Element{.role = "AXWindow", .subrole = "AXDialog", .title = "Duplicate Tracks"});
    std::optional<Id> field;
    if (scenario.countField != CountField::missing) {
        const Id group = model_->addChild(window, Element{.role = "AXGroup"});
        field = model_->addChild(group, Element{.role = "AXTextField", .value = std::string("1")});
        // A write handler takes over from the model's own storing of text. With one installed the
        // field keeps showing "1", and the handler only decides whether the writer is told false
        // (refusesWrites) or true (the remaining modes).
        if (scenario.countField != CountField::takesWrites)
            model_->setWriteHandler(*field, [refuses = scenario.countField == CountField::refusesWrites](
                                                const std::string&) { return !refuses; });
    }
    for (const char* option : duplicateOptions) {
        if (std::find(scenario.missingOptions.begin(), scenario.missingOptions.end(), option) !=
            scenario.missingOptions.end())
            continue;
        const Id box = model_->addChild(window, Element{.role = "AXCheckBox", .title = option, .value = 0.0});
        const bool stuck = scenario.stuckOption == option;
        // A stuck box accepts the press but stays at 0. The raw model pointer is enough here
        // because the handler is stored in that same model and run by it.
        model_->setPressHandler(box, [model = model_.get(), box, stuck] {
            if (!stuck) model->setAttribute(box, "AXValue", 1.0);
        });
    }
    // The model keeps these handlers, so a strong pointer in them would keep this object alive for
    // as long as the buttons exist.
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    const Id ok = model_->addChild(window, Element{.role = "AXButton", .title = "OK"});
    model_->setPressHandler(ok, [weak] {
        if (auto self = weak.lock()) self->closeDuplicate(true);
    });
    if (scenario.hasCancel) {
        const Id cancel = model_->addChild(window, Element{.role = "AXButton", .title = "Cancel"});
        model_->setPressHandler(cancel, [weak, ignored = scenario.cancelIgnored] {
            auto self = weak.lock();
            if (self && !ignored) self->closeDuplicate(false);
        });
    }
    // The ids are published together once the dialog is complete, and a Select All left over from
    // an earlier dialog is dropped.
    locked([&] {
        duplicate_ = window;
        countField_ = field;
        return selectAllPending_ = false;
    });
}

// Shared end of OK and Cancel. Taking the id out of duplicate_ under the lock lets one caller
// close the window; a second call finds nothing and returns without noting an effect.
void StandInGestureWindows::closeDuplicate(bool confirmed) {
    const auto window = locked([this] { return std::exchange(duplicate_, std::nullopt); });
    if (!window) return;
    std::int64_t count = 0;
    // The text must be read before the window is removed, because a removed field has no value.
    // Text without a leading number, such as "", counts as 0.
    if (const auto text = countText()) count = std::atoll(text->c_str());
    model_->remove(*window);
    if (!confirmed) {
        noteEffect("cancel");
        return;
    }
    host_.withSessions([count](SessionStore& store) {
        // A count of 0 or less makes no copies, though the effect is still noted, as "duplicate 0"
        // for instance.
        if (StandInSession* session = store.current(); session && count > 0)
            store.ui.duplicateSelectedTracks(*session, count);
    });
    noteEffect("duplicate " + std::to_string(count));
}

void StandInGestureWindows::typedIntoDuplicate(const kadro::KeyEvent& key) {
    if (!key.down || !duplicateWindow()) return;
    // Escape closes the window directly rather than through closeDuplicate, so it works even where
    // the scenario ignores Cancel, and it is noted under its own name.
    if (key.keyCode == escapeKeyCode && key.characters.empty()) {
        if (const auto window = locked([this] { return std::exchange(duplicate_, std::nullopt); }))
            model_->remove(*window);
        noteEffect("escape");
        return;
    }
    // Command-A changes no text by itself; it only marks the next typed key as replacing what is
    // there.
    if (key.keyCode == aKeyCode && (key.flags & kadro::EventFlags::command)) {
        locked([this] { return selectAllPending_ = true; });
        return;
    }
    const std::string typed = typedCharacters(key);
    // The exchange uses up the Select All mark on this key, even if the key yields no digit. From
    // "1", typing 2 gives "12"; Command-A and then 2 gives "2", and a following 4 gives "24".
    const auto [field, ignores, replacing] = locked([this] {
        return std::tuple(countField_, duplicateScenario_.countField == CountField::ignoresTyping,
                          std::exchange(selectAllPending_, false));
    });
    if (typed.empty() || !field || ignores) return;
    const std::string text = replacing ? std::string() : countText().value_or("");
    // This writes the element directly and does not consult the write handler, so typing still
    // works in a field that refuses writes.
    model_->setAttribute(*field, "AXValue", text + typed);
}

} // namespace standin
