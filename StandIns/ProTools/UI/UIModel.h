#pragma once
// The stand-in's user-interface tree: Pro Tools' menu bar, Edit window, Video window and dialogs over
// the host's session, any other application's small tree a test builds, the accessibility trust, the
// language preferences and bundle localizations, the keyboard layout, the input hold-back and the
// events posted to the application in front. Ids live as long as their element and are never reused.
// Presses answer as scripted (true or false) with an effect that is immediate, delayed on the shared
// clock, or absent. Running applications and the front one are the workspace registry's. Thread-safe.
// It is not Pro Tools: it plays the menus, windows and reactions the automation relies on.
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Protocols/AccessibilityBackend.h"
#include "KadroShared/Core/Protocols/InputBackend.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace standin {

class StandInHost;

class UIModel {
public:
    using Duration = std::chrono::nanoseconds;
    using Now = std::function<Duration()>;
    using Id = kadro::AXElementId;

    static constexpr Id systemWide = 1;

    // One element as a test describes it.
    struct Element {
        std::string role;
        std::optional<std::string> subrole{};
        std::optional<std::string> title{};
        std::optional<std::variant<std::string, double>> value{};
        std::optional<std::string> identifier{};
        std::optional<std::string> mark{};
        std::optional<bool> enabled{};
        std::optional<kadro::AXPoint> position{};
        std::optional<kadro::AXSize> size{};
        // "AXSelectedChildren": read only when present.
        std::optional<std::vector<Id>> selectedChildren{};
    };

    // How an element answers a press: the answer, and what the press does.
    struct Reaction {
        enum class Effect { immediate, delayed, absent };
        bool answer = true;
        Effect effect = Effect::immediate;
        Duration delay{};
        // A dialog button's press puts a new dialog of the same title in the old one's place.
        bool reopensSameTitle = false;
    };

    enum class MenuLanguage { english, french, inconclusive };
    enum class DeleteItem { plain, ellipsis, none };
    enum class Layout { us, french, none };
    enum class Activation { now, later, never };

    // A posted event as the application in front received it (empty application: nobody in front).
    struct Delivered {
        std::string application;
        std::variant<kadro::KeyEvent, kadro::MouseEvent> event;
        Duration at{};
        bool fromUser = false;
    };

    UIModel(std::shared_ptr<StandInWorkspace> workspace, StandInHost& host, Now now);

    // Pro Tools running (in front when `front`) with its menu bar and its Edit window.
    // With `processIdentifier`, that real process is Pro Tools' (the stand-in program's own).
    kadro::RunningApplication launchProTools(bool front = true,
                                             const std::string& bundleIdentifier = "com.avid.ProTools",
                                             std::optional<std::int32_t> processIdentifier = std::nullopt);
    // Pro Tools' application element; refuses before launchProTools.
    Id proToolsApplication() const;
    void setMenuLanguage(MenuLanguage language);
    void setDeleteItem(DeleteItem item);
    void setSelectionLinks(bool timeline, bool track);
    std::pair<bool, bool> selectionLinks() const;
    void setVideoOpen(bool open);
    bool videoOpen() const;

    // Another running application with an empty tree; it may come to the front.
    kadro::RunningApplication runApplication(const std::string& bundleIdentifier, bool front = false,
                                             std::optional<std::int32_t> processIdentifier = std::nullopt);
    // The application element of a running process.
    std::optional<Id> applicationElementOf(std::int32_t processIdentifier);
    // Elements a test builds: a child, a window, the menu bar, the close button of a window.
    Id addChild(Id parent, Element element);
    Id addWindow(Id application, Element window);
    Id setMenuBar(Id application, Element bar);
    Id setCloseButton(Id window, Element button);
    // An alert or sheet of Pro Tools with its buttons (a window-sharing control with the identifier).
    Id addDialog(Element window, const std::vector<std::string>& buttons);
    // Removes an element with everything below it.
    void remove(Id element);
    void setReaction(Id element, Reaction reaction);
    // A press of `element` runs `handler` (under the model's lock, as its reaction times it) in place of
    // its own effect.
    void setPressHandler(Id element, std::function<void()> handler);
    // A text written to `element` goes to `handler`, whose answer is the write's.
    void setWriteHandler(Id element, std::function<bool(const std::string&)> handler);
    // Sees each key and click that reaches Pro Tools in front, under the model's lock.
    using InputObserver = std::function<void(const std::variant<kadro::KeyEvent, kadro::MouseEvent>&)>;
    void addInputObserver(InputObserver observer);
    // The element's show-menu action runs `handler` (under the model's lock) and answers true.
    void setShowMenuHandler(Id element, std::function<void()> handler);
    // Runs `effect` under the model's lock once `delay` has passed on the model's clock.
    void schedule(Duration delay, std::function<void()> effect);
    // Runs `observer` under the model's lock before each request is answered, after the due effects.
    void addSettleObserver(std::function<void()> observer);
    void setAttribute(Id element, const std::string& name, kadro::AXValue value);
    // The element at a menu path of Pro Tools' menu bar (titles exactly).
    std::optional<Id> menuItem(const std::vector<std::string>& path);

    void setActivation(std::int32_t processIdentifier, Activation activation, Duration delay = {});
    void setTrusted(bool trusted);
    void setPreferredLanguages(const std::string& domain, std::vector<std::string> languages);
    void setBundleInfo(const std::filesystem::path& bundle, kadro::BundleInfo info);
    void setLayout(Layout layout);
    // The user's own key, as the hold-back decides: true when it reached the front application.
    bool injectUserKey(std::uint16_t keyCode);

    // Every request served, one line each ("attribute 12 AXTitle"), and every event delivered.
    std::vector<std::string> requests() const;
    std::vector<Delivered> delivered() const;
    std::vector<Duration> messagingTimeouts(Id element) const;
    std::pair<std::uint32_t, Duration> holdBack() const;
    std::size_t prompts() const;

    // The backends' calls.
    std::optional<Id> applicationElement(std::int32_t processIdentifier, bool logged);
    kadro::AXValue attribute(Id element, const std::string& name);
    bool setAttributeRequest(Id element, const std::string& name, const kadro::AXValue& value);
    bool performAction(Id element, const std::string& action);
    void setMessagingTimeout(Id element, Duration timeout);
    bool isProcessTrusted(bool prompt);
    bool postKey(const kadro::KeyEvent& event, std::optional<std::int32_t> processIdentifier);
    bool postMouse(const kadro::MouseEvent& event);
    void setLocalEventsFilter(std::uint32_t filter);
    void setSuppressionInterval(Duration interval);
    std::optional<kadro::KeyboardLayout> keyboardLayout();
    bool activate(std::int32_t processIdentifier);
    // The registry's answers, once the effects due by now have run.
    std::optional<kadro::RunningApplication> frontmostApplication();
    std::vector<kadro::RunningApplication> runningApplications(const std::string& bundleIdentifier);
    std::optional<kadro::BundleInfo> bundleInfo(const std::filesystem::path& bundle);
    std::vector<std::string> preferredLanguages(const std::string& domain);

    StandInWorkspace& workspace() { return *workspace_; }

private:
    enum class Binding { none, linkTimeline, linkTrack, videoItem, deleteItem, closeWindow, dialogButton, handler };
    struct Node {
        Element element{};
        Id parent = 0;
        std::int32_t process = 0;
        std::vector<Id> children{};
        std::vector<Id> windows{};
        std::optional<Id> menuBar{};
        std::optional<Id> closeButton{};
        Binding binding = Binding::none;
        std::optional<Reaction> reaction{};
    };
    struct Pending {
        Duration due;
        std::function<void()> effect;
    };

    Id add(Node node);
    void removeLocked(Id element);
    void settle();
    void logRequest(std::string line);
    Node* find(Id element);
    kadro::AXValue attributeLocked(const Node& node, const std::string& name) const;
    // What a press of the element does, decided when it is pressed.
    std::function<void()> effectOf(Id element);
    Id windowOf(Id element) const;
    Id proToolsElement() const;
    void buildMenuBar();
    void buildVideoWindow();
    Id addMenu(Id bar, const std::string& title, const std::vector<std::pair<std::string, Binding>>& items);
    void deleteSelectedTracks();
    std::string applicationInFront();
    // Hands an event that reached Pro Tools to the input observers.
    void observeInput(const std::string& target, const std::variant<kadro::KeyEvent, kadro::MouseEvent>& event);

    std::shared_ptr<StandInWorkspace> workspace_;
    StandInHost& host_;
    Now now_;
    mutable std::recursive_mutex mutex_;
    std::map<Id, Node> nodes_;
    Id nextId_ = 2;
    std::map<std::int32_t, Id> applications_;
    std::map<std::int32_t, kadro::RunningApplication> running_;
    // Each dialog's buttons, so that a dialog can be put back with the same ones.
    std::map<Id, std::vector<std::string>> dialogButtons_;
    std::int32_t proTools_ = 0;
    MenuLanguage language_ = MenuLanguage::english;
    DeleteItem deleteItem_ = DeleteItem::plain;
    bool linkTimeline_ = false;
    bool linkTrack_ = false;
    std::optional<Id> videoWindow_;
    std::map<std::int32_t, std::pair<Activation, Duration>> activation_;
    bool trusted_ = true;
    std::size_t prompts_ = 0;
    std::map<std::string, std::vector<std::string>> languages_;
    std::map<std::filesystem::path, kadro::BundleInfo> bundles_;
    Layout layout_ = Layout::us;
    std::uint32_t filter_ = kadro::InputBackend::permitAllLocalEvents;
    Duration interval_ = std::chrono::milliseconds(250);
    std::optional<Duration> lastSynthetic_;
    std::vector<Pending> pending_;
    std::vector<std::string> requests_;
    std::vector<Delivered> delivered_;
    std::map<Id, std::vector<Duration>> timeouts_;
    std::map<Id, std::function<void()>> pressHandlers_;
    std::map<Id, std::function<bool(const std::string&)>> writeHandlers_;
    std::vector<InputObserver> inputObservers_;
    std::vector<std::function<void()>> settleObservers_;
    bool settling_ = false;
    std::map<Id, std::function<void()>> showMenuHandlers_;
};

} // namespace standin
