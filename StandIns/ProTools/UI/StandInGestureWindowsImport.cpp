// The dialogs an import raises: the frame-rate alert, Missing Files and the automation mismatch.
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/UI/StandInGestureWindows.h"

#include <atomic>

namespace standin {

namespace {

using Element = UIModel::Element;

constexpr const char* frameRateMessage =
    "The imported session\u2019s frame rate differs. Do you want to change the session\u2019s frame rate?";

// One reply saying the host is not ready; answeredMissingFiles queues as many as the scenario asks
// for.
ScriptedReply busyReply() {
    ScriptedReply reply;
    reply.body = R"({"is_host_ready":false})";
    return reply;
}

} // namespace

// Raises the alert and returns the id of this first window; reopened alerts get ids of their own.
// With ignoredPresses 2 and reopenings 1, presses one and two do nothing, the third closes the
// alert and raises another, and the fourth closes that one and calls answered. The closed callback
// runs at the third press and again at the fourth.
StandInGestureWindows::Id StandInGestureWindows::raiseFrameRateAlert(int ignoredPresses, int reopenings,
                                                                     std::function<void()> answered,
                                                                     std::function<void()> closed) {
    const Dialog alert = messageDialog("", frameRateMessage, {"OK"});
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    // The count is shared because the model copies the handler before running it; a counter held
    // inside the lambda would start afresh at each press.
    auto ignored = std::make_shared<int>(ignoredPresses);
    model_->setPressHandler(alert.buttons.front(),
                            [weak, window = alert.window, ignored, reopenings, answered, closed] {
                                auto self = weak.lock();
                                if (!self) return;
                                if (*ignored > 0) {
                                    --*ignored;
                                    return;
                                }
                                self->model_->remove(window);
                                self->noteEffect("frame rate answered");
                                // A reopened alert ignores no presses and inherits both callbacks,
                                // so answered is left to the last alert of the chain. By the time
                                // closed runs, the replacement is already up.
                                if (reopenings > 0)
                                    self->raiseFrameRateAlert(0, reopenings - 1, answered, closed);
                                else if (answered)
                                    answered();
                                if (closed) closed();
                            });
    return alert.window;
}

void StandInGestureWindows::alertDuringImports(int ignoredPresses, int reopenings,
                                               ImportCompletion completion) {
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    // Runs under the host's lock: the alert is raised at the first check, off that lock.
    host_.setImportHold([weak, ignoredPresses, reopenings, completion]() -> std::function<bool()> {
        // Fresh flags for each call of the outer function, so one hold's answer does not release
        // another. They are shared pointers because the returned check may be copied and the
        // alert's callbacks outlive a single check.
        auto raised = std::make_shared<std::atomic<bool>>(false);
        auto answered = std::make_shared<std::atomic<bool>>(false);
        return [weak, raised, answered, ignoredPresses, reopenings, completion] {
            auto self = weak.lock();
            // With the windows gone nobody could answer the alert, so the check reports true
            // instead of holding on.
            if (!self) return true;
            // The chosen slot decides which closing sets the flag. With one reopening,
            // afterLastAnswer waits for the second alert to be answered, while the other choice is
            // satisfied as soon as the first one closes.
            std::function<void()> last, first;
            (completion == ImportCompletion::afterLastAnswer ? last : first) = [answered] {
                *answered = true;
            };
            // Checks repeat until the answer comes; the exchange lets only the first of them raise
            // the alert.
            if (!raised->exchange(true)) self->raiseFrameRateAlert(ignoredPresses, reopenings, last, first);
            return answered->load();
        };
    });
}

StandInGestureWindows::Id StandInGestureWindows::raiseMissingFiles(MissingFilesScenario scenario) {
    const Id window =
        model_->addWindow(model_->proToolsApplication(),
                          Element{.role = "AXWindow", .subrole = "AXDialog", .title = "Missing Files"});
    model_->addChild(window,
                     Element{.role = "AXStaticText", .value = std::string("Some audio files are missing.")});
    const Id group = model_->addChild(window, Element{.role = "AXRadioGroup"});
    std::vector<Id> radios;
    for (const auto& title : scenario.radios)
        radios.push_back(
            model_->addChild(group, Element{.role = "AXRadioButton", .title = title, .value = 0.0}));
    // The model knows nothing of radio groups, so each button's handler sets itself to 1 and its
    // siblings to 0. With radiosNeverSelect the press is accepted but all values stay at 0, and OK
    // then ends as "missing files closed".
    for (const Id radio : radios)
        model_->setPressHandler(radio, [model = model_.get(), radio, radios, scenario] {
            if (scenario.radiosNeverSelect) return;
            for (const Id other : radios)
                model->setAttribute(other, "AXValue", other == radio ? 1.0 : 0.0);
        });
    const Id ok = model_->addChild(window, Element{.role = "AXButton", .title = "OK"});
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    model_->setPressHandler(ok, [weak, window, radios, scenario] {
        if (auto self = weak.lock()) self->answeredMissingFiles(window, radios, scenario);
    });
    return window;
}

void StandInGestureWindows::showSessionDialogs() {
    using Kind = StandInUserInterface::Dialog::Kind;
    for (const auto kind : {Kind::automationMismatch, Kind::frameRateAlert})
        showSessionDialogs(kind);
}

// Brings the windows of one kind into line with the session's open dialogs by comparing counts,
// not texts. With two texts and one window, only the second text gets a new window; with one text
// and two windows, the last window goes.
void StandInGestureWindows::showSessionDialogs(StandInUserInterface::Dialog::Kind kind) {
    // The texts are copied out first so that the windows are built after the session access has
    // ended.
    const auto texts = host_.withSessions([kind](SessionStore& store) {
        std::vector<std::string> open;
        for (const auto& dialog : store.ui.dialogs)
            if (dialog.kind == kind) open.push_back(dialog.text);
        return open;
    });
    auto& windows = sessionDialogs_[kind];
    // Dialogs closed in the session by other means take their windows with them.
    for (; windows.size() > texts.size(); windows.pop_back())
        model_->remove(windows.back());
    std::weak_ptr<StandInGestureWindows> weak = weak_from_this();
    for (std::size_t k = windows.size(); k < texts.size(); ++k) {
        const Dialog dialog = messageDialog("", texts[k], {"OK"});
        model_->setPressHandler(dialog.buttons.front(), [weak, kind, window = dialog.window] {
            auto self = weak.lock();
            if (!self) return;
            self->model_->remove(window);
            // The id must leave the list along with its window. A stale one would be counted as an
            // open window at the next call, and a new dialog would then get no window.
            std::erase(self->sessionDialogs_[kind], window);
            self->host_.withSessions([kind](SessionStore& store) { store.ui.close(kind); });
            self->noteEffect(kind == StandInUserInterface::Dialog::Kind::frameRateAlert
                                 ? "frame rate answered"
                                 : "automation answered");
        });
        windows.push_back(dialog.window);
    }
}

// Turns the selected radio into an outcome. The two lists run in parallel: radios[i] was created
// from scenario.radios[i], so the index leads back to the title.
void StandInGestureWindows::answeredMissingFiles(Id window, const std::vector<Id>& radios,
                                                 const MissingFilesScenario& scenario) {
    std::string chosen;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        // The values are read before the window is removed, since its radios go with it.
        const auto value = model_->attribute(radios[i], "AXValue");
        if (const auto* number = std::get_if<double>(&value); number && *number != 0)
            chosen = scenario.radios[i];
    }
    model_->remove(window);
    // Only a title containing "Relink" queues busy replies; another selected title is noted as
    // "skip", and no selection as "missing files closed".
    const bool relink = chosen.find("Relink") != std::string::npos;
    if (relink)
        for (int i = 0; i < scenario.relinkBusyChecks; ++i)
            host_.script(ptsl::CId_HostReadyCheck, busyReply());
    noteEffect(relink ? "relink" : chosen.empty() ? "missing files closed" : "skip");
}

} // namespace standin
