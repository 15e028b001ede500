// The gesture windows' shared parts: installing the menu items and hooks, message dialogs, and the
// channel-width confirmations.
#include "StandIns/ProTools/UI/StandInGestureWindows.h"

#include "StandIns/ProTools/Host/StandInHost.h"

#include <algorithm>

namespace standin {

using Element = UIModel::Element;

StandInGestureWindows::StandInGestureWindows(std::shared_ptr<UIModel> model, StandInHost& host)
    : model_(std::move(model)), host_(host) {}

// Can be called again after the menu bar is rebuilt: the items are looked up and bound each time,
// while the observers are added once. Needs a shared_ptr to own this object already, or the hooks
// have nobody to call.
void StandInGestureWindows::install() {
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    const auto bind = [&](const std::vector<std::string>& path, auto action) {
        // A path the menu bar doesn't have is skipped without an error.
        if (const auto item = model_->menuItem(path))
            model_->setPressHandler(*item, [weak, action] {
                if (auto self = weak.lock()) action(*self);
            });
    };
    // Added only when missing, so a repeated call makes no second submenu. This has to come before
    // the bindings below, which look the new items up by path.
    if (const auto track = model_->menuItem({"Track"});
        track && !model_->menuItem({"Track", "Change Track Width"})) {
        const Id menu = std::get<std::vector<Id>>(model_->attribute(*track, "AXChildren")).front();
        const Id item = model_->addChild(menu, Element{.role = "AXMenuItem", .title = "Change Track Width"});
        const Id submenu = model_->addChild(item, Element{.role = "AXMenu", .title = "Change Track Width"});
        for (const char* width : {"Mono", "Stereo"})
            model_->addChild(submenu, Element{.role = "AXMenuItem", .title = width});
    }
    bind({"Track", "Change Track Width", "Stereo"},
         [](StandInGestureWindows& w) { w.pressedWidthItem(true); });
    bind({"Track", "Change Track Width", "Mono"},
         [](StandInGestureWindows& w) { w.pressedWidthItem(false); });
    bind({"Track", "Duplicate\u2026"}, [](StandInGestureWindows& w) { w.openDuplicate(); });
    bind({"Window", "Color Palette"}, [](StandInGestureWindows& w) { w.togglePalette(); });
    // A second set of observers would handle each key and click twice.
    if (hooked_) return;
    hooked_ = true;
    host_.withSessions([](SessionStore& store) { store.ui.raisesFrameRateAlerts = true; });
    model_->addSettleObserver([weak] {
        if (auto self = weak.lock()) self->showSessionDialogs();
    });
    model_->addInputObserver([weak](const std::variant<kadro::KeyEvent, kadro::MouseEvent>& event) {
        auto self = weak.lock();
        if (!self) return;
        // Key releases are passed on as well as presses, unlike the mouse events below, of which
        // only left presses count.
        if (const auto* key = std::get_if<kadro::KeyEvent>(&event)) self->typedIntoDuplicate(*key);
        if (const auto* mouse = std::get_if<kadro::MouseEvent>(&event);
            mouse && mouse->type == kadro::MouseEvent::Type::leftDown)
            self->clickedAt(mouse->point);
    });
}

// The scenario is read afresh for every confirmation, so a change made while one is open applies
// from the next step on.
void StandInGestureWindows::setWidthScenario(WidthScenario scenario) {
    std::lock_guard lock(mutex_);
    width_ = std::move(scenario);
}

void StandInGestureWindows::setDuplicateScenario(DuplicateScenario scenario) {
    std::lock_guard lock(mutex_);
    duplicateScenario_ = std::move(scenario);
}

void StandInGestureWindows::setPaletteScenario(PaletteScenario scenario) {
    std::lock_guard lock(mutex_);
    paletteScenario_ = scenario;
}

void StandInGestureWindows::noteEffect(std::string effect) {
    std::lock_guard lock(mutex_);
    effects_.push_back(std::move(effect));
}

std::optional<StandInGestureWindows::Id> StandInGestureWindows::paletteWindow() const {
    return locked([this] { return palette_; });
}

std::optional<StandInGestureWindows::Id> StandInGestureWindows::duplicateWindow() const {
    return locked([this] { return duplicate_; });
}

std::vector<std::string> StandInGestureWindows::effects() const {
    std::lock_guard lock(mutex_);
    return effects_;
}

// The ids in the result's buttons follow the order of the labels given, which showConfirmation()
// relies on to pair them up by index.
StandInGestureWindows::Dialog StandInGestureWindows::messageDialog(const std::string& title,
                                                                   const std::string& message,
                                                                   const std::vector<std::string>& buttons) {
    Dialog dialog;
    Element shape{.role = "AXWindow", .subrole = "AXDialog"};
    // An empty title leaves the attribute unset instead of setting it to an empty text.
    if (!title.empty()) shape.title = title;
    dialog.window = model_->addWindow(model_->proToolsApplication(), shape);
    model_->addChild(dialog.window, Element{.role = "AXStaticText", .value = std::string(message)});
    for (const auto& label : buttons) {
        const Id button = model_->addChild(dialog.window, Element{.role = "AXButton", .title = label});
        // The handler is kept by the model, so it takes a plain pointer; a shared_ptr here would
        // make the model keep itself alive.
        model_->setPressHandler(button,
                                [model = model_.get(), window = dialog.window] { model->remove(window); });
        dialog.buttons.push_back(button);
    }
    return dialog;
}

StandInGestureWindows::Id StandInGestureWindows::raiseMessageWindow(const std::string& title,
                                                                    const std::string& message,
                                                                    const std::vector<std::string>& buttons) {
    return messageDialog(title, message, buttons).window;
}

// Pressing a button of this window only closes it and notes no effect.
StandInGestureWindows::Id
StandInGestureWindows::raiseAutomationMismatch(const std::vector<std::string>& buttons) {
    return messageDialog("", "The Automation of the imported tracks does not match this session.", buttons)
        .window;
}

// ---- channel width

void StandInGestureWindows::pressedWidthItem(bool toStereo) {
    showConfirmation(0, toStereo);
}

// Shows one confirmation at a time and calls itself with the next index from the confirming
// button. With the default single confirmation, OK on index 0 leads to index 1, which is past the
// end, so the width is changed. An empty list changes it at once.
void StandInGestureWindows::showConfirmation(std::size_t index, bool toStereo) {
    // Copied inside a small function so the lock is released right away; noteEffect() takes the
    // same mutex, which can't be locked twice by one thread.
    const WidthScenario scenario = [this] {
        std::lock_guard lock(mutex_);
        return width_;
    }();
    if (index >= scenario.confirmations.size()) {
        host_.withSessions([toStereo](SessionStore& store) {
            if (StandInSession* session = store.current())
                store.ui.changeSelectedTracksWidth(*session, toStereo);
        });
        noteEffect(toStereo ? "width stereo" : "width mono");
        return;
    }
    const Confirmation& shown = scenario.confirmations[index];
    const Dialog dialog = messageDialog("", shown.message, shown.buttons);
    // The first match in button order decides: of "Cancel", "Yes" and "OK" it is "Yes", and "OK"
    // then cancels. With neither label present, every button cancels.
    const auto confirming = std::find_if(shown.buttons.begin(), shown.buttons.end(),
                                         [](const std::string& b) { return b == "OK" || b == "Yes"; });
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    for (std::size_t i = 0; i < shown.buttons.size(); ++i) {
        const bool goesOn = confirming != shown.buttons.end() && shown.buttons[i] == *confirming;
        // An endless scenario keeps the same index, so the end of the list, where the width is
        // changed, is never reached.
        const std::size_t next = scenario.endless ? index : index + 1;
        // Takes the place of the handler messageDialog() gave the button, so this one has to
        // remove the window itself. It does so before going on, which keeps two confirmations from
        // being open together.
        model_->setPressHandler(dialog.buttons[i], [weak, window = dialog.window, goesOn, next, toStereo] {
            auto self = weak.lock();
            if (!self) return;
            self->model_->remove(window);
            if (goesOn)
                self->showConfirmation(next, toStereo);
            else
                self->noteEffect("width cancelled");
        });
    }
}

} // namespace standin
