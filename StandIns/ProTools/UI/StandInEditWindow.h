#pragma once
// Pro Tools' Edit window on the stand-in's window model: a group per visible track with its name
// control (beside decoys: a volume pop-up, a clip-list group named like the track), Control+P and
// Control+; selecting the previous or next track and scrolling it into view while the controls move for
// a few clock ticks, and the track name menu: type-to-select, Right opening "Move to" (as the item's
// child window, as a pop-up of its own, or unseen), its highlight, Down and Up wrapping, Return moving
// the selected tracks in the host's session, Escape closing every menu. Entries of "Move to": "Top",
// a disabled separator, then the session's folders. Used under the model's lock from its hooks.
#include "StandIns/ProTools/UI/UIModel.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {

class StandInHost;

class StandInEditWindow : public std::enable_shared_from_this<StandInEditWindow> {
public:
    using Id = UIModel::Id;
    using Duration = UIModel::Duration;

    struct Scenario {
        enum class Submenu { childWindow, popUp, unseen };
        int visibleRows = 6;
        Submenu submenu = Submenu::childWindow;
        // The submenu reports its highlighted entry as its selected child.
        bool highlightReadable = true;
        // Down and Up leave the submenu's highlight where it is.
        bool highlightStuck = false;
        // The name menu opens far from its control.
        bool menuAway = false;
        bool hasMoveTo = true;
        // The menus close by themselves after Return.
        bool closesOnReturn = true;
        // The application brought to the front as the name menu opens (none: Pro Tools stays).
        std::optional<kadro::RunningApplication> frontOnMenu{};
        // After a scroll the controls move for this many ticks before they stand still.
        int movingTicks = 3;
        Duration tick = std::chrono::milliseconds(40);
    };

    StandInEditWindow(std::shared_ptr<UIModel> model, StandInHost& host, Id application);

    // Finds the Edit window, builds the visible tracks' groups and hooks the keys.
    void install();
    void setScenario(Scenario scenario);

    // What the window did, in order: "scroll <top>", "menu <track>", "submenu", "move <entry>",
    // "escape", "return".
    std::vector<std::string> effects() const;
    // The name control of a visible track.
    std::optional<Id> nameControl(const std::string& track) const;
    std::optional<Id> nameMenu() const;
    // The first visible track.
    int scrollTop() const;

private:
    struct Row {
        Id group = 0;
        Id control = 0;
        Id decoy = 0;
    };
    struct Menu {
        Id window = 0;
        std::string leader;
        std::vector<std::pair<std::string, Id>> items;
        std::optional<std::size_t> highlight;
        std::string typed;
        bool submenuOpen = false;
        std::optional<Id> submenuWindow;
        std::vector<std::pair<std::string, Id>> entries; // "" for the separator
        std::size_t entryHighlight = 0;
    };

    Scenario scenario() const;
    void noteEffect(std::string effect);
    // The session's tracks in order.
    std::vector<std::string> trackNames() const;
    void rebuildRows();
    void placeRows(double offset);
    void keyDown(const kadro::KeyEvent& key);
    void scrollBy(int direction);
    void openMenu(const std::string& track);
    void typed(const std::string& text);
    void openSubmenu();
    void moveHighlight(int direction);
    void showEntryHighlight();
    void commit();
    void closeMenus();

    std::shared_ptr<UIModel> model_;
    StandInHost& host_;
    Id application_;
    Id window_ = 0;
    Id clipList_ = 0;
    std::vector<std::string> visible_;
    std::map<std::string, Row> rows_;
    std::vector<Id> clipDecoys_;
    int top_ = 0;
    std::optional<Menu> menu_;
    mutable std::mutex mutex_; // the scenario and effects, read by tests off the model's lock
    Scenario scenario_;
    std::vector<std::string> effects_;
};

} // namespace standin
