#pragma once
// The windows Pro Tools opens for the gestures the scripting service lacks, on the stand-in's window
// model: the channel-width confirmations behind Track › Change Track Width, the Duplicate Tracks dialog,
// the Color Palette, and the dialogs an import raises (the frame-rate alert, Missing Files, automation
// mismatches). Each is scripted by a test; confirmed windows act on the host's open session, so their
// effects show in the scripting service's track list. Used under the model's lock from its press,
// write and input hooks; `install` (again after the menu bar is rebuilt) binds the menu items.
#include "StandIns/ProTools/Session/StandInUserInterface.h"
#include "StandIns/ProTools/UI/UIModel.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

class StandInHost;

class StandInGestureWindows : public std::enable_shared_from_this<StandInGestureWindows> {
public:
    using Id = UIModel::Id;

    // One confirmation the width change asks for: its message and its buttons in order. Pressing the
    // first of "OK" and "Yes" present goes on; any other button cancels the change.
    struct Confirmation {
        std::string message = "Changing the channel width of the selected tracks cannot be undone.";
        std::vector<std::string> buttons = {"OK", "Cancel"};
    };
    struct WidthScenario {
        std::vector<Confirmation> confirmations = {Confirmation{}};
        // Every confirming press brings the same confirmation back; the widths never change.
        bool endless = false;
    };
    struct DuplicateScenario {
        enum class CountField { takesWrites, ignoresWrites, refusesWrites, ignoresTyping, missing };
        CountField countField = CountField::takesWrites;
        // Option boxes the dialog lacks, and one whose presses do nothing.
        std::vector<std::string> missingOptions;
        std::optional<std::string> stuckOption;
        bool hasCancel = true;
        // Presses of "Cancel" that do nothing.
        bool cancelIgnored = false;
    };
    enum class PaletteWay { pressedCell, clickedCell, clickedGrid, clickedV1Offset };
    struct PaletteScenario {
        PaletteWay way = PaletteWay::pressedCell;
        kadro::AXPoint windowOrigin{300, 100};
        // The swatch table's frame from the window's origin.
        kadro::AXPoint tableOffset{8.5, 56.5};
        kadro::AXSize tableSize{529, 51};
    };
    struct MissingFilesScenario {
        std::vector<std::string> radios = {"Automatically Find & Relink", "Skip All"};
        // The radio buttons read 0 whatever is pressed.
        bool radiosNeverSelect = false;
        // After an automatic relink, HostReadyCheck answers busy this many times.
        int relinkBusyChecks = 2;
    };

    StandInGestureWindows(std::shared_ptr<UIModel> model, StandInHost& host);

    // Binds the menu items (adds Track › Change Track Width › Mono and Stereo) and the input hooks.
    void install();

    void setWidthScenario(WidthScenario scenario);
    void setDuplicateScenario(DuplicateScenario scenario);
    void setPaletteScenario(PaletteScenario scenario);

    // Dialogs an import raises, or a test on its own: an alert with OK (the frame-rate alert's text
    // uses U+2019), Missing Files, an automation mismatch with the given buttons.
    // The frame-rate alert ignores its first `ignoredPresses` OK presses and opens again `reopenings`
    // times after it closed; `answered` runs when it closes for good, `closed` each time it closes.
    Id raiseFrameRateAlert(int ignoredPresses = 0, int reopenings = 0, std::function<void()> answered = {},
                           std::function<void()> closed = {});
    // When an import raising the alert reports its completion: once the alert is closed for good, or
    // already once its first opening is answered (the one it opens again then is left to the watcher).
    enum class ImportCompletion { afterLastAnswer, afterFirstAnswer };
    // Each later session-data import raises the frame-rate alert after its in-progress report and
    // reports completion only once the alert is answered.
    void alertDuringImports(int ignoredPresses = 0, int reopenings = 0,
                            ImportCompletion completion = ImportCompletion::afterLastAnswer);
    Id raiseMissingFiles(MissingFilesScenario scenario);
    Id raiseAutomationMismatch(const std::vector<std::string>& buttons = {"OK"});
    // The dialogs the session's commands open (the automation mismatch of a paste, the frame-rate
    // alert of an import) are shown as windows with "OK", one each; pressing it closes the dialog in
    // the session too. Kept in step before every request (bound by `install`, which also has imports
    // raise their frame-rate alerts).
    void showSessionDialogs();
    // A window of any title with a message and buttons whose presses close it (a main window's
    // title such as "Edit: x" makes one that must never be pressed).
    Id raiseMessageWindow(const std::string& title, const std::string& message,
                          const std::vector<std::string>& buttons);

    // What the windows did, in order: "width stereo", "width cancelled", "duplicate 2", "cancel",
    // "escape", "paint 2_3", "relink", "skip", "automation answered".
    std::vector<std::string> effects() const;
    std::optional<Id> paletteWindow() const;
    std::optional<Id> duplicateWindow() const;
    // The text the count field shows.
    std::optional<std::string> countText() const;

private:
    void pressedWidthItem(bool toStereo);
    void showConfirmation(std::size_t index, bool toStereo);
    void openDuplicate();
    void closeDuplicate(bool confirmed);
    void typedIntoDuplicate(const kadro::KeyEvent& key);
    void togglePalette();
    void buildPaletteTable(Id window);
    void paint(std::int64_t row, std::int64_t column);
    void clickedAt(kadro::AXPoint point);
    void answeredMissingFiles(Id window, const std::vector<Id>& radios, const MissingFilesScenario& scenario);
    void showSessionDialogs(StandInUserInterface::Dialog::Kind kind);
    void noteEffect(std::string effect);
    // Runs `f` under the lock of the state tests read.
    template <class F> auto locked(F f) const {
        std::lock_guard lock(mutex_);
        return f();
    }
    // A dialog with a message and buttons; each button closes it unless given a handler of its own.
    struct Dialog {
        Id window = 0;
        std::vector<Id> buttons;
    };
    Dialog messageDialog(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons);

    std::shared_ptr<UIModel> model_;
    StandInHost& host_;
    WidthScenario width_;
    DuplicateScenario duplicateScenario_;
    PaletteScenario paletteScenario_;
    std::optional<Id> duplicate_;
    std::optional<Id> countField_;
    bool selectAllPending_ = false;
    std::optional<Id> palette_;
    // The windows of the session's dialogs by kind, oldest first; under the model's lock.
    std::map<StandInUserInterface::Dialog::Kind, std::vector<Id>> sessionDialogs_;
    // Guards the scenarios, the open windows and the effects, which tests read off the model's lock.
    mutable std::mutex mutex_;
    std::vector<std::string> effects_;
    bool hooked_ = false;
};

} // namespace standin
