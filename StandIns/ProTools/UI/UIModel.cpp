/*
 * Keeps an in-memory accessibility tree and answers requests against it as a desktop would. Nodes
 * live in one table under numeric ids and refer to each other by id. A request typically takes the
 * lock, lets settle run whatever has fallen due, logs itself and then acts; a press becomes an
 * effect that runs at once, waits in a queue or is dropped. Time comes from the clock passed in,
 * so a delayed effect happens only when a later request settles. Handlers and observers run with
 * the lock held and may call back in, so the mutex has to allow locking again by the same thread.
 */
#include "StandIns/ProTools/UI/UIModel.h"

#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/UI/StandInKeyboardLayouts.h"

#include <algorithm>

namespace standin {

using kadro::AXValue;
using kadro::RunningApplication;

UIModel::UIModel(std::shared_ptr<StandInWorkspace> workspace, StandInHost& host, Now now)
    : workspace_(std::move(workspace)), host_(host), now_(std::move(now)) {}

// Ids only count up and are not reused, so an id kept after its element is gone finds nothing
// rather than a different element.
UIModel::Id UIModel::add(Node node) {
    const Id id = nextId_++;
    nodes_.emplace(id, std::move(node));
    return id;
}

UIModel::Node* UIModel::find(Id element) {
    auto it = nodes_.find(element);
    return it == nodes_.end() ? nullptr : &it->second;
}

// Removes an element with everything below it; the caller holds the lock. An unknown id is
// ignored, which lets handlers remove something that is already gone.
void UIModel::removeLocked(Id element) {
    Node* node = find(element);
    if (!node) return;
    // The node leaves the table before its children are removed. Each child then looks for its
    // parent, finds none and leaves alone the lists being walked here.
    Node gone = std::move(*node);
    nodes_.erase(element);
    for (Id child : gone.children)
        removeLocked(child);
    for (Id window : gone.windows)
        removeLocked(window);
    if (gone.menuBar) removeLocked(*gone.menuBar);
    if (gone.closeButton) removeLocked(*gone.closeButton);
    // Handlers go with the element, while recorded messaging timeouts stay readable after the
    // removal.
    dialogButtons_.erase(element);
    pressHandlers_.erase(element);
    writeHandlers_.erase(element);
    showMenuHandlers_.erase(element);
    // The video menu item takes its tick from this id, so closing the window also clears the tick.
    if (videoWindow_ == element) videoWindow_.reset();
    // Only the topmost removed element still finds a parent; it is unlinked from whichever role it
    // had there.
    if (Node* parent = find(gone.parent)) {
        std::erase(parent->children, element);
        std::erase(parent->windows, element);
        if (parent->menuBar == element) parent->menuBar.reset();
        if (parent->closeButton == element) parent->closeButton.reset();
    }
}

// Runs the delayed effects that are due, in the order they fall due, then the settle observers (not
// again while they run).
void UIModel::settle() {
    // Read once, so an effect queued while this loop runs joins it only if it is due by this same
    // moment.
    const Duration now = now_();
    for (;;) {
        // Of effects due at the same moment, the one nearer the front of the queue goes first.
        auto due = std::min_element(pending_.begin(), pending_.end(),
                                    [](const Pending& a, const Pending& b) { return a.due < b.due; });
        if (due == pending_.end() || due->due > now) break;
        // The effect is taken out of the queue before it runs, because it may schedule more
        // effects or settle again, either of which would upset the iterator.
        auto effect = std::move(due->effect);
        pending_.erase(due);
        effect();
    }
    // An observer that makes a request comes back here; the nested call still runs due effects but
    // stops before the observers.
    if (settling_) return;
    settling_ = true;
    // A copy, since an observer may add another one; the addition is first called at a later
    // settle.
    const auto observers = settleObservers_;
    for (const auto& observer : observers)
        observer();
    settling_ = false;
}

void UIModel::logRequest(std::string line) {
    requests_.push_back(std::move(line));
}

// ---- Applications

RunningApplication UIModel::runApplication(const std::string& bundleIdentifier, bool front,
                                           std::optional<std::int32_t> processIdentifier) {
    std::lock_guard lock(mutex_);
    const RunningApplication app = workspace_->run(bundleIdentifier, front, processIdentifier);
    running_[app.processIdentifier] = app;
    Node node;
    // The bundle identifier doubles as the application element's title.
    node.element = Element{"AXApplication", std::nullopt, bundleIdentifier};
    node.process = app.processIdentifier;
    applications_[app.processIdentifier] = add(std::move(node));
    return app;
}

std::optional<UIModel::Id> UIModel::applicationElementOf(std::int32_t processIdentifier) {
    std::lock_guard lock(mutex_);
    const auto it = applications_.find(processIdentifier);
    // An application that has quit keeps its node but is no longer handed out. The workspace is
    // asked by bundle identifier, so another running instance of the same bundle keeps the element
    // available. Testing the table first also keeps running_[...] from adding an entry for an
    // unknown process.
    if (it == applications_.end() ||
        workspace_->instances(running_[processIdentifier].bundleIdentifier).empty())
        return std::nullopt;
    return it->second;
}

void UIModel::setActivation(std::int32_t processIdentifier, Activation activation, Duration delay) {
    std::lock_guard lock(mutex_);
    activation_[processIdentifier] = {activation, delay};
}

// The answer says only that the process is known, not that it came to the front: it is true for
// delayed activation and for modes that change nothing.
bool UIModel::activate(std::int32_t processIdentifier) {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("activate " + std::to_string(processIdentifier));
    const auto app = running_.find(processIdentifier);
    if (app == running_.end()) return false;
    // Without a configured mode, activation is immediate.
    const auto [mode, delay] = activation_.count(processIdentifier) ? activation_[processIdentifier]
                                                                    : std::pair{Activation::now, Duration{}};
    const RunningApplication target = app->second;
    if (mode == Activation::now) workspace_->setFrontmost(target);
    // With a delay of 2 s set and the call made at 10 s, the first request that settles at 12 s or
    // later finds the application in front.
    if (mode == Activation::later)
        pending_.push_back({now_() + delay, [this, target] { workspace_->setFrontmost(target); }});
    return true;
}

std::optional<RunningApplication> UIModel::frontmostApplication() {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("frontmostApplication");
    return workspace_->front();
}

std::vector<RunningApplication> UIModel::runningApplications(const std::string& bundleIdentifier) {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("runningApplications " + bundleIdentifier);
    return workspace_->instances(bundleIdentifier);
}

// Gives an empty string when nothing is in front. It takes no lock, so callers hold it.
std::string UIModel::applicationInFront() {
    const auto front = workspace_->front();
    return front ? front->bundleIdentifier : std::string();
}

// ---- Elements built by tests

UIModel::Id UIModel::addChild(Id parent, Element element) {
    std::lock_guard lock(mutex_);
    Node* owner = find(parent);
    // A missing parent is an error in the setup and throws, unlike requests, which answer false or
    // an empty value.
    if (!owner) throw std::invalid_argument("no element " + std::to_string(parent));
    Node node{std::move(element), parent, owner->process};
    const Id id = add(std::move(node));
    // The parent is looked up again after the insertion, so nothing depends on the pointer
    // obtained before it.
    find(parent)->children.push_back(id);
    return id;
}

// A window goes into its owner's windows list, not its children. Both AXWindows and windowOf rely
// on that difference.
UIModel::Id UIModel::addWindow(Id application, Element window) {
    std::lock_guard lock(mutex_);
    Node* owner = find(application);
    if (!owner) throw std::invalid_argument("no application element " + std::to_string(application));
    const Id id = add(Node{std::move(window), application, owner->process});
    find(application)->windows.push_back(id);
    return id;
}

UIModel::Id UIModel::setMenuBar(Id application, Element bar) {
    std::lock_guard lock(mutex_);
    // The old bar goes with all its menus, and the owner is looked up afresh afterwards.
    if (Node* owner = find(application); owner && owner->menuBar) removeLocked(*owner->menuBar);
    Node* owner = find(application);
    if (!owner) throw std::invalid_argument("no application element " + std::to_string(application));
    const Id id = add(Node{std::move(bar), application, owner->process});
    find(application)->menuBar = id;
    return id;
}

UIModel::Id UIModel::setCloseButton(Id window, Element button) {
    std::lock_guard lock(mutex_);
    Node* owner = find(window);
    if (!owner) throw std::invalid_argument("no window " + std::to_string(window));
    Node node{std::move(button), window, owner->process};
    // This binding makes a press on the button remove the window that contains it.
    node.binding = Binding::closeWindow;
    const Id id = add(std::move(node));
    find(window)->closeButton = id;
    return id;
}

// Builds a Pro Tools window with one button per title; pressing one closes the window. It calls
// addWindow and addChild while already holding the lock.
UIModel::Id UIModel::addDialog(Element window, const std::vector<std::string>& buttons) {
    std::lock_guard lock(mutex_);
    const Id dialog = addWindow(proToolsElement(), std::move(window));
    for (const auto& title : buttons) {
        Element button{"AXButton", std::nullopt, title};
        // This one button has no title, its name going into another field, so a search by AXTitle
        // does not find it.
        if (title == "WindowSharingSessionButton")
            button = Element{"AXButton", std::nullopt, std::nullopt, {}, title};
        const Id id = addChild(dialog, std::move(button));
        find(id)->binding = Binding::dialogButton;
    }
    // Remembered so that effectOf can build the same dialog again when a press is set to reopen
    // it.
    dialogButtons_[dialog] = buttons;
    return dialog;
}

void UIModel::remove(Id element) {
    std::lock_guard lock(mutex_);
    removeLocked(element);
}

void UIModel::setReaction(Id element, Reaction reaction) {
    std::lock_guard lock(mutex_);
    if (Node* node = find(element)) node->reaction = reaction;
}

// Replaces whatever the element did on a press before, such as closing its dialog. For an unknown
// element nothing is stored.
void UIModel::setPressHandler(Id element, std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    Node* node = find(element);
    if (!node) return;
    node->binding = Binding::handler;
    pressHandlers_[element] = std::move(handler);
}

void UIModel::setWriteHandler(Id element, std::function<bool(const std::string&)> handler) {
    std::lock_guard lock(mutex_);
    writeHandlers_[element] = std::move(handler);
}

void UIModel::setShowMenuHandler(Id element, std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    showMenuHandlers_[element] = std::move(handler);
}

// No timer is involved: even with a zero delay the effect waits for the next settle.
void UIModel::schedule(Duration delay, std::function<void()> effect) {
    std::lock_guard lock(mutex_);
    pending_.push_back({now_() + delay, std::move(effect)});
}

void UIModel::addSettleObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    settleObservers_.push_back(std::move(observer));
}

void UIModel::addInputObserver(InputObserver observer) {
    std::lock_guard lock(mutex_);
    inputObservers_.push_back(std::move(observer));
}

void UIModel::setAttribute(Id element, const std::string& name, AXValue value) {
    std::lock_guard lock(mutex_);
    Node* node = find(element);
    if (!node) return;
    Element& e = node->element;
    const auto* text = std::get_if<std::string>(&value);
    const auto textOrNone = text ? std::optional<std::string>(*text) : std::nullopt;
    if (name == "AXTitle") e.title = textOrNone;
    if (name == "AXSubrole") e.subrole = textOrNone;
    if (name == "AXIdentifier") e.identifier = textOrNone;
    if (name == "AXMenuItemMarkChar") e.mark = textOrNone;
    if (name == "AXValue") {
        if (text)
            e.value = *text;
        else if (const auto* number = std::get_if<double>(&value))
            e.value = *number;
        else
            e.value.reset();
    }
    if (name == "AXEnabled")
        e.enabled = std::holds_alternative<bool>(value) ? std::optional(std::get<bool>(value)) : std::nullopt;
    if (name == "AXPosition")
        e.position = std::holds_alternative<kadro::AXPoint>(value)
                         ? std::optional(std::get<kadro::AXPoint>(value))
                         : std::nullopt;
    if (name == "AXSize")
        e.size = std::holds_alternative<kadro::AXSize>(value) ? std::optional(std::get<kadro::AXSize>(value))
                                                              : std::nullopt;
    if (name == "AXSelectedChildren") {
        const auto* ids = std::get_if<std::vector<Id>>(&value);
        e.selectedChildren = ids ? std::optional(*ids) : std::nullopt;
    }
}

// ---- Accessibility requests

std::optional<UIModel::Id> UIModel::applicationElement(std::int32_t processIdentifier, bool logged) {
    // An unlogged lookup still settles, so it can set off due effects without leaving a line in
    // the requests.
    std::lock_guard lock(mutex_);
    settle();
    if (logged) logRequest("applicationElement " + std::to_string(processIdentifier));
    return applicationElementOf(processIdentifier);
}

// Reads one attribute without settling or logging; the caller holds the lock. An absent attribute
// and an unknown name both give an empty value.
AXValue UIModel::attributeLocked(const Node& node, const std::string& name) const {
    const Element& e = node.element;
    const auto text = [](const std::optional<std::string>& t) { return t ? AXValue(*t) : AXValue(); };
    if (name == "AXRole") return e.role.empty() ? AXValue() : AXValue(e.role);
    if (name == "AXSubrole") return text(e.subrole);
    if (name == "AXTitle") return text(e.title);
    if (name == "AXIdentifier") return text(e.identifier);
    if (name == "AXValue") {
        if (!e.value) return {};
        return std::visit([](const auto& v) { return AXValue(v); }, *e.value);
    }
    // For the bound menu items the tick follows the model's current state and any stored mark is
    // passed over; other items show their own mark.
    if (name == "AXMenuItemMarkChar") {
        const auto tick = [](bool on) { return on ? AXValue(std::string("\u2713")) : AXValue(); };
        if (node.binding == Binding::linkTimeline) return tick(linkTimeline_);
        if (node.binding == Binding::linkTrack) return tick(linkTrack_);
        if (node.binding == Binding::videoItem) return tick(videoWindow_.has_value());
        return text(e.mark);
    }
    // Windows and the menu bar are not among the children; they have to be asked for by their own
    // names. An element without children gives an empty list, not an empty value.
    if (name == "AXChildren") return node.children;
    if (name == "AXWindows") return node.element.role == "AXApplication" ? AXValue(node.windows) : AXValue();
    if (name == "AXMenuBar") return node.menuBar ? AXValue(*node.menuBar) : AXValue();
    if (name == "AXCloseButton") return node.closeButton ? AXValue(*node.closeButton) : AXValue();
    if (name == "AXEnabled") return e.enabled ? AXValue(*e.enabled) : AXValue();
    if (name == "AXPosition") return e.position ? AXValue(*e.position) : AXValue();
    if (name == "AXSize") return e.size ? AXValue(*e.size) : AXValue();
    if (name == "AXSelectedChildren") return e.selectedChildren ? AXValue(*e.selectedChildren) : AXValue();
    return {};
}

AXValue UIModel::attribute(Id element, const std::string& name) {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("attribute " + std::to_string(element) + " " + name);
    const Node* node = find(element);
    return node ? attributeLocked(*node, name) : AXValue();
}

// Answers whether the write was accepted, which need not mean that the value changed. The order of
// the tests matters: focus first, then a write handler, and the model's own rule last.
bool UIModel::setAttributeRequest(Id element, const std::string& name, const AXValue& value) {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("setAttribute " + std::to_string(element) + " " + name);
    Node* node = find(element);
    if (!node) return false;
    // Focus is accepted on an existing element but not recorded.
    if (name == "AXFocused") return true;
    // With a handler installed the role is not checked and nothing is stored here; a handler that
    // wants the new text to show has to set it itself. Writes other than text to AXValue fail
    // without reaching it.
    if (const auto handler = writeHandlers_.find(element); handler != writeHandlers_.end())
        return name == "AXValue" && std::holds_alternative<std::string>(value) &&
               handler->second(std::get<std::string>(value));
    const bool editable = node->element.role == "AXTextField" || node->element.role == "AXComboBox";
    if (name != "AXValue" || !editable || !std::holds_alternative<std::string>(value)) return false;
    node->element.value = std::get<std::string>(value);
    return true;
}

// Climbs from the element to the nearest ancestor listed among its parent's windows; a window
// given as the start is returned itself. The result is 0 when the climb ends without one.
UIModel::Id UIModel::windowOf(Id element) const {
    for (Id at = element;;) {
        const auto it = nodes_.find(at);
        if (it == nodes_.end()) return 0;
        const auto parent = nodes_.find(it->second.parent);
        if (parent == nodes_.end()) return 0;
        const auto& windows = parent->second.windows;
        if (std::find(windows.begin(), windows.end(), at) != windows.end()) return at;
        at = it->second.parent;
    }
}

// Prepares what a press will do without doing it, so performAction can run it, queue it or drop
// it. The element must exist, as its node is read straight away.
std::function<void()> UIModel::effectOf(Id element) {
    const Node& node = *find(element);
    const bool reopens = node.reaction && node.reaction->reopensSameTitle;
    switch (node.binding) {
    case Binding::linkTimeline:
        return [this] { linkTimeline_ = !linkTimeline_; };
    case Binding::linkTrack:
        return [this] { linkTrack_ = !linkTrack_; };
    case Binding::videoItem:
        return [this] { setVideoOpen(!videoWindow_); };
    case Binding::deleteItem:
        return [this] { deleteSelectedTracks(); };
    case Binding::closeWindow:
    case Binding::dialogButton: {
        // The window, its shape and its buttons are captured at the press, because a delayed
        // effect may run after those nodes have gone.
        const Id window = windowOf(element);
        const Element shape = nodes_.count(window) ? nodes_.at(window).element : Element{};
        const auto buttons =
            dialogButtons_.count(window) ? dialogButtons_.at(window) : std::vector<std::string>{};
        return [this, window, shape, buttons, reopens] {
            // If something else closed the window before a delayed effect runs, nothing happens,
            // and the dialog does not reopen either.
            if (!nodes_.count(window)) return;
            removeLocked(window);
            // The new dialog has new ids, and its buttons start without the old reaction, so a
            // press there closes it for good unless a reaction is set again.
            if (reopens) addDialog(shape, buttons);
        };
    }
    case Binding::handler:
        return [this, element] {
            // A copy: the handler may remove its own element.
            const auto it = pressHandlers_.find(element);
            if (it == pressHandlers_.end()) return;
            const auto handler = it->second;
            handler();
        };
    case Binding::none:
        return [] {};
    }
    return [] {};
}

bool UIModel::performAction(Id element, const std::string& action) {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("performAction " + std::to_string(element) + " " + action);
    Node* node = find(element);
    if (!node) return false;
    // Showing a menu succeeds on an existing element even without a handler, and it ignores the
    // element's reaction.
    if (action == "AXShowMenu") {
        if (const auto it = showMenuHandlers_.find(element); it != showMenuHandlers_.end()) {
            const auto handler = it->second;
            handler();
        }
        return true;
    }
    if (action != "AXPress") return false;
    // Copied before the effect runs, since the effect may remove the node while the answer is
    // still needed below.
    const Reaction reaction = node->reaction.value_or(Reaction{});
    auto effect = effectOf(element);
    if (reaction.effect == Reaction::Effect::immediate) effect();
    if (reaction.effect == Reaction::Effect::delayed)
        pending_.push_back({now_() + reaction.delay, std::move(effect)});
    // The answer is independent of the effect: a press can report false and still act, or report
    // true and do nothing.
    return reaction.answer;
}

void UIModel::setMessagingTimeout(Id element, Duration timeout) {
    std::lock_guard lock(mutex_);
    logRequest("setMessagingTimeout " + std::to_string(element));
    timeouts_[element].push_back(timeout);
}

// Prompts are counted only while the process is not trusted.
bool UIModel::isProcessTrusted(bool prompt) {
    std::lock_guard lock(mutex_);
    logRequest(prompt ? "isProcessTrusted prompt" : "isProcessTrusted");
    if (prompt && !trusted_) ++prompts_;
    return trusted_;
}

void UIModel::setTrusted(bool trusted) {
    std::lock_guard lock(mutex_);
    trusted_ = trusted;
}

// ---- Input

bool UIModel::postKey(const kadro::KeyEvent& event, std::optional<std::int32_t> processIdentifier) {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("postKey " + std::to_string(event.keyCode));
    std::string target = applicationInFront();
    // A key addressed to a process goes there whoever is in front. An unknown process gives an
    // empty target; the key is still recorded as delivered, and the call still returns true.
    if (processIdentifier)
        target = running_.count(*processIdentifier) ? running_[*processIdentifier].bundleIdentifier : "";
    delivered_.push_back({target, event, now_(), false});
    // Starts the period during which injectUserKey may hold back the user's own keys.
    lastSynthetic_ = now_();
    observeInput(target, event);
    return true;
}

bool UIModel::postMouse(const kadro::MouseEvent& event) {
    std::lock_guard lock(mutex_);
    settle();
    logRequest("postMouse");
    delivered_.push_back({applicationInFront(), event, now_(), false});
    lastSynthetic_ = now_();
    observeInput(applicationInFront(), event);
    return true;
}

// Passes on only input aimed at Pro Tools, and only once that process is known here. The observers
// are copied first because one of them may add another.
void UIModel::observeInput(const std::string& target, const std::variant<kadro::KeyEvent, kadro::MouseEvent>& event) {
    if (!running_.count(proTools_) || target != running_[proTools_].bundleIdentifier) return;
    const auto observers = inputObservers_;
    for (const auto& observer : observers)
        observer(event);
}

// Plays a key pressed by the user and tells whether it got through. Such keys are recorded with
// the last field true, where posted input has false, and the input observers are not told of them.
bool UIModel::injectUserKey(std::uint16_t keyCode) {
    std::lock_guard lock(mutex_);
    settle();
    // All three conditions are needed: the filter blocks local events, something was posted
    // before, and the interval since then has not run out. With an interval of 0.25 s and a post
    // at 10 s, a key at 10.2 s is lost and one at 10.25 s arrives.
    const bool held = filter_ == kadro::InputBackend::permitNoLocalEvents && lastSynthetic_ &&
                      now_() < *lastSynthetic_ + interval_;
    if (held) return false;
    delivered_.push_back(
        {applicationInFront(), kadro::KeyEvent{keyCode, true, kadro::EventFlags::none, {}}, now_(), true});
    return true;
}

void UIModel::setLocalEventsFilter(std::uint32_t filter) {
    std::lock_guard lock(mutex_);
    logRequest("setLocalEventsFilter " + std::to_string(filter));
    filter_ = filter;
}

void UIModel::setSuppressionInterval(Duration interval) {
    std::lock_guard lock(mutex_);
    logRequest("setSuppressionInterval");
    interval_ = interval;
}

std::pair<std::uint32_t, UIModel::Duration> UIModel::holdBack() const {
    std::lock_guard lock(mutex_);
    return {filter_, interval_};
}

void UIModel::setLayout(Layout layout) {
    std::lock_guard lock(mutex_);
    layout_ = layout;
}

// A layout setting other than the two tables gives nullopt, which stands for a layout that cannot
// be read.
std::optional<kadro::KeyboardLayout> UIModel::keyboardLayout() {
    std::lock_guard lock(mutex_);
    logRequest("keyboardLayout");
    if (layout_ == Layout::us) return StandInKeyboardLayouts::us();
    if (layout_ == Layout::french) return StandInKeyboardLayouts::french();
    return std::nullopt;
}

// ---- Languages

void UIModel::setPreferredLanguages(const std::string& domain, std::vector<std::string> languages) {
    std::lock_guard lock(mutex_);
    languages_[domain] = std::move(languages);
}

void UIModel::setBundleInfo(const std::filesystem::path& bundle, kadro::BundleInfo info) {
    std::lock_guard lock(mutex_);
    bundles_[bundle] = std::move(info);
}

std::optional<kadro::BundleInfo> UIModel::bundleInfo(const std::filesystem::path& bundle) {
    std::lock_guard lock(mutex_);
    logRequest("bundleInfo");
    const auto it = bundles_.find(bundle);
    if (it == bundles_.end()) return std::nullopt;
    return it->second;
}

// An unknown domain and one set to an empty list look the same to the caller, whereas bundleInfo
// tells an unknown bundle apart with nullopt.
std::vector<std::string> UIModel::preferredLanguages(const std::string& domain) {
    std::lock_guard lock(mutex_);
    logRequest("preferredLanguages " + domain);
    const auto it = languages_.find(domain);
    return it == languages_.end() ? std::vector<std::string>{} : it->second;
}

// ---- Logs

std::vector<std::string> UIModel::requests() const {
    // A copy taken under the lock, so the caller can read it while further requests are logged.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<UIModel::Delivered> UIModel::delivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

// Lists the timeouts set on an element in the order of the calls, repeats included; an element
// without one gives an empty list.
std::vector<UIModel::Duration> UIModel::messagingTimeouts(Id element) const {
    std::lock_guard lock(mutex_);
    const auto it = timeouts_.find(element);
    return it == timeouts_.end() ? std::vector<Duration>{} : it->second;
}

std::size_t UIModel::prompts() const {
    std::lock_guard lock(mutex_);
    return prompts_;
}

} // namespace standin
