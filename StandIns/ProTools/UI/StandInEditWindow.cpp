/*
 * Mimics a track list and its name menu on a UI model, driven by the model's key events and press
 * hooks, with the tracks read from and changed in the host's current session. Installation finds
 * the window, builds the rows and starts listening; a key then either scrolls the list or, while
 * menu_ is set, goes to the open menu. Rows are rebuilt from the session after a scroll or a move,
 * so rows_, visible_ and top_ have to change together. mutex_ covers just the scenario and the
 * effects, and is held only briefly, never across a call into the model or host.
 */
#include "StandIns/ProTools/UI/StandInEditWindow.h"

#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/UI/StandInKeyboardLayouts.h"

#include "KadroShared/Core/Utils/UTF8.h"

#include <algorithm>
#include <cctype>

namespace standin {

namespace {

using kadro::AXPoint;
using kadro::AXSize;
using Element = UIModel::Element;

constexpr double rowsTop = 100;
constexpr double rowHeight = 60;
constexpr double stepPerTick = 8;

// The virtual key codes the window reacts to.
enum KeyCode : std::uint16_t {
    returnKey = 36,
    pKey = 35,
    semicolonKey = 41,
    escapeKey = 53,
    rightKey = 124,
    downKey = 125,
    upKey = 126
};

// ASCII-lowered, enough for type-to-select.
std::string lowered(std::string text) {
    // Goes through unsigned char because std::tolower is undefined for negative values, which the
    // bytes of non-ASCII UTF-8 text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Joins surrogate pairs before encoding, since UTF-8 encodes whole code points. For 0xD83D 0xDE00
// the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra ++i consumes the second unit. A
// leading surrogate at the very end has no partner and is passed on by itself.
std::string utf8Of(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size())
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        kadro::UTF8::append(out, c);
    }
    return out;
}

// What a key down types on the US layout, or the characters it carries.
std::string typedText(const kadro::KeyEvent& key) {
    // Characters carried by the event win over the key code, so a test can type text that the US
    // layout has no key for.
    if (!key.characters.empty()) return utf8Of(key.characters);
    // Turned away before the code is used as an index into the layout; an empty result makes
    // typed() do nothing.
    if (key.keyCode >= 128) return {};
    static const kadro::KeyboardLayout layout = StandInKeyboardLayouts::us();
    const bool shift = (key.flags & kadro::EventFlags::shift) != 0;
    return utf8Of(shift ? layout.shifted[key.keyCode] : layout.plain[key.keyCode]);
}

Element framed(std::string role, std::optional<std::string> subrole, std::optional<std::string> title,
               AXPoint at, AXSize size) {
    Element e{std::move(role), std::move(subrole), std::move(title)};
    e.position = at;
    e.size = size;
    return e;
}

} // namespace

StandInEditWindow::StandInEditWindow(std::shared_ptr<UIModel> model, StandInHost& host, Id application)
    : model_(std::move(model)), host_(host), application_(application) {}

// Has to run once a shared_ptr owns this object: weak_from_this() is empty before that, for
// instance in the constructor, and the hooks would then find nobody to call. Should several
// windows have a title starting with "Edit: ", the last one listed is used.
void StandInEditWindow::install() {
    const auto windows = model_->attribute(application_, "AXWindows");
    for (Id window : std::get<std::vector<Id>>(windows)) {
        const auto title = model_->attribute(window, "AXTitle");
        if (const auto* text = std::get_if<std::string>(&title); text && text->starts_with("Edit: "))
            window_ = window;
    }
    if (window_ == 0) throw std::logic_error("no Edit window to install the track rows in");
    // Starts at x = 1200, just where the 1200 wide track rows end, so the two areas don't overlap.
    // It must exist before rebuildRows(), which adds children to it.
    clipList_ =
        model_->addChild(window_, framed("AXGroup", std::nullopt, "Clip List", {1200, 100}, {240, 600}));
    rebuildRows();
    // The model keeps the observer while this object keeps the model, so a strong capture would
    // form a cycle that never frees either. Key releases and mouse events are dropped here.
    std::weak_ptr<StandInEditWindow> weak = weak_from_this();
    model_->addInputObserver([weak](const std::variant<kadro::KeyEvent, kadro::MouseEvent>& event) {
        const auto* key = std::get_if<kadro::KeyEvent>(&event);
        if (auto self = weak.lock(); self && key && key->down) self->keyDown(*key);
    });
}

void StandInEditWindow::setScenario(Scenario scenario) {
    std::lock_guard lock(mutex_);
    scenario_ = std::move(scenario);
}

// Returns a copy, so callers can go on to use the model, or call noteEffect(), without holding
// mutex_. A caller that reads several settings takes one copy first and sees them all from the
// same scenario.
StandInEditWindow::Scenario StandInEditWindow::scenario() const {
    std::lock_guard lock(mutex_);
    return scenario_;
}

void StandInEditWindow::noteEffect(std::string effect) {
    std::lock_guard lock(mutex_);
    effects_.push_back(std::move(effect));
}

std::vector<std::string> StandInEditWindow::effects() const {
    std::lock_guard lock(mutex_);
    return effects_;
}

// A track that is scrolled out of view has no row and gives nullopt, just like an unknown name.
// The id is good only until the next rebuild that changes the visible names.
std::optional<StandInEditWindow::Id> StandInEditWindow::nameControl(const std::string& track) const {
    const auto it = rows_.find(track);
    return it == rows_.end() ? std::nullopt : std::optional(it->second.control);
}

std::optional<StandInEditWindow::Id> StandInEditWindow::nameMenu() const {
    return menu_ ? std::optional(menu_->window) : std::nullopt;
}

int StandInEditWindow::scrollTop() const {
    return top_;
}

// Copies the names out, so nothing refers to the session once withSessions returns. With no
// session open the list is empty.
std::vector<std::string> StandInEditWindow::trackNames() const {
    return host_.withSessions([](SessionStore& store) {
        std::vector<std::string> names;
        if (const StandInSession* session = store.current())
            for (const auto& track : session->tracks)
                names.push_back(track.name);
        return names;
    });
}

// ---- Track rows

void StandInEditWindow::rebuildRows() {
    const auto names = trackNames();
    // At least one row is shown, even if the scenario asks for zero or fewer.
    const int rows = std::max(1, scenario().visibleRows);
    // Pulls the scroll position back when the session has shrunk: with 10 tracks and 6 rows top_
    // is at most 4, and with fewer tracks than rows it is 0.
    top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(names.size()) - rows));
    const auto first =
        names.begin() + std::min<std::ptrdiff_t>(top_, static_cast<std::ptrdiff_t>(names.size()));
    const std::vector<std::string> visible(first,
                                           first + std::min<std::ptrdiff_t>(rows, names.end() - first));
    // Unchanged names keep their elements, so ids already handed out stay good and a running
    // movement isn't reset. An empty rows_ always goes on to build.
    if (visible == visible_ && !rows_.empty()) return;
    for (const auto& [name, row] : rows_)
        model_->remove(row.group);
    for (Id decoy : clipDecoys_)
        model_->remove(decoy);
    rows_.clear();
    clipDecoys_.clear();
    visible_ = visible;
    std::weak_ptr<StandInEditWindow> weak = weak_from_this();
    for (const auto& name : visible_) {
        // A clip-list group named exactly like the track, with a control of the same title: a worse match.
        const Id clip = model_->addChild(clipList_, Element{"AXGroup", std::nullopt, name});
        model_->addChild(clip, Element{"AXPopUpButton", std::nullopt, "Track name"});
        clipDecoys_.push_back(clip);
        Row row;
        row.group = model_->addChild(window_, Element{"AXGroup", std::nullopt, name + " - Audio Track "});
        row.decoy = model_->addChild(row.group, Element{"AXPopUpButton", std::nullopt, "Track Volume"});
        row.control = model_->addChild(row.group, Element{"AXPopUpButton", std::nullopt, "Track name"});
        // Captures the name rather than the row, since the menu is placed by where the track
        // stands in visible_ when it opens.
        model_->setShowMenuHandler(row.control, [weak, name] {
            if (auto self = weak.lock()) self->openMenu(name);
        });
        rows_[name] = row;
    }
    placeRows(0);
}

// Puts every row at its resting place plus an offset downwards. Row 2 with an offset of 16 gets y
// = 100 + 2 * 60 + 16 = 236, and its name control sits at 241. The group, decoy and control are
// set separately because their positions are all absolute.
void StandInEditWindow::placeRows(double offset) {
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        const auto it = rows_.find(visible_[i]);
        if (it == rows_.end()) continue;
        const double y = rowsTop + static_cast<double>(i) * rowHeight + offset;
        model_->setAttribute(it->second.group, "AXPosition", AXPoint{0, y});
        model_->setAttribute(it->second.group, "AXSize", AXSize{1200, rowHeight});
        model_->setAttribute(it->second.decoy, "AXPosition", AXPoint{140, y + 5});
        model_->setAttribute(it->second.decoy, "AXSize", AXSize{80, 20});
        model_->setAttribute(it->second.control, "AXPosition", AXPoint{10, y + 5});
        model_->setAttribute(it->second.control, "AXSize", AXSize{120, 20});
    }
}

// ---- Keys

void StandInEditWindow::keyDown(const kadro::KeyEvent& key) {
    const bool control = (key.flags & kadro::EventFlags::control) != 0;
    // Without a menu only the two Control shortcuts act. With one open, Control+P and Control+;
    // fall through to the default case and do nothing, so the list can't scroll beneath the menu.
    if (!menu_) {
        if (control && key.keyCode == pKey) scrollBy(-1);
        if (control && key.keyCode == semicolonKey) scrollBy(1);
        return;
    }
    switch (key.keyCode) {
    case rightKey:
        openSubmenu();
        return;
    case downKey:
        moveHighlight(1);
        return;
    case upKey:
        moveHighlight(-1);
        return;
    case returnKey:
        commit();
        return;
    case escapeKey:
        noteEffect("escape");
        closeMenus();
        return;
    default:
        if (!control) typed(typedText(key));
    }
}

// Selects exactly one track, scrolls just far enough to show it, then lets the rows glide into
// place. Also notes an effect and moves the rows when the selection was already at the end of the
// list.
void StandInEditWindow::scrollBy(int direction) {
    const int selected = host_.withSessions([direction](SessionStore& store) {
        StandInSession* session = store.current();
        // -1 stands for no session or no tracks; the caller then leaves without noting an effect.
        if (!session || session->tracks.empty()) return -1;
        auto& tracks = session->tracks;
        const auto at =
            std::find_if(tracks.begin(), tracks.end(), [](const StandInTrack& t) { return t.selected; });
        // With several tracks selected the step starts from the first of them. With none selected,
        // either direction picks track 0.
        const int from = static_cast<int>(at - tracks.begin());
        const int to =
            at == tracks.end() ? 0 : std::clamp(from + direction, 0, static_cast<int>(tracks.size()) - 1);
        for (std::size_t i = 0; i < tracks.size(); ++i)
            tracks[i].selected = static_cast<int>(i) == to;
        return to;
    });
    if (selected < 0) return;
    const Scenario s = scenario();
    if (selected < top_) top_ = selected;
    // Makes the selected track the last visible one: with 6 rows, selecting track 7 from top_ 0
    // gives 7 - 6 + 1 = 2, which shows tracks 2 to 7.
    if (selected >= top_ + s.visibleRows) top_ = selected - s.visibleRows + 1;
    rebuildRows();
    noteEffect("scroll " + std::to_string(top_));
    // Comes after rebuildRows(), which places new rows at offset 0 and would undo the
    // displacement.
    placeRows(stepPerTick * s.movingTicks);
    std::weak_ptr<StandInEditWindow> weak = weak_from_this();
    // With 3 ticks of 40 ms the rows start 24 off, then stand at 16, 8 and finally 0 after 40, 80
    // and 120 ms. With no ticks they are at rest at once.
    for (int tick = 1; tick <= s.movingTicks; ++tick)
        model_->schedule(s.tick * tick, [weak, offset = stepPerTick * (s.movingTicks - tick)] {
            if (auto self = weak.lock()) self->placeRows(offset);
        });
}

// ---- The track name menu

void StandInEditWindow::openMenu(const std::string& track) {
    // Only one menu is held in menu_, so an open one has its windows removed before it is
    // replaced.
    closeMenus();
    const Scenario s = scenario();
    const auto row = std::find(visible_.begin(), visible_.end(), track);
    const double y = rowsTop + static_cast<double>(row - visible_.begin()) * rowHeight;
    // The usual spot lies inside the track's name control: for row 2, y is 220 and the menu opens
    // at (60, 230), while the control spans 10 to 130 across and 225 to 245 down.
    const AXPoint at = s.menuAway ? AXPoint{900, 600} : AXPoint{60, y + 10};
    Menu menu;
    menu.leader = track;
    menu.window =
        model_->addWindow(application_, framed("AXWindow", "AXDialog", std::nullopt, at, {200, 120}));
    std::vector<std::string> titles = {"Rename\u2026", "Hide", "Make Inactive"};
    if (s.hasMoveTo) titles.push_back("Move to");
    titles.push_back("Comments\u2026");
    for (std::size_t i = 0; i < titles.size(); ++i) {
        Element item = framed("AXMenuItem", std::nullopt, titles[i],
                              {at.x, at.y + 20.0 * static_cast<double>(i)}, {200, 20});
        item.enabled = true;
        menu.items.emplace_back(titles[i], model_->addChild(menu.window, std::move(item)));
    }
    menu_ = std::move(menu);
    noteEffect("menu " + track);
    // Comes last, so the menu is already open when another application takes the front.
    if (s.frontOnMenu) model_->workspace().setFrontmost(*s.frontOnMenu);
}

// Matches all the text typed so far, not just the latest key: "m" highlights "Make Inactive", the
// first match, and a following "o" makes it "mo" and highlights "Move to". Text that matches
// nothing leaves the highlight alone but still counts towards the prefix. Needs an open menu.
void StandInEditWindow::typed(const std::string& text) {
    if (text.empty()) return;
    menu_->typed += text;
    const std::string prefix = lowered(menu_->typed);
    if (menu_->submenuOpen) {
        for (std::size_t i = 0; i < menu_->entries.size(); ++i)
            if (!menu_->entries[i].first.empty() && lowered(menu_->entries[i].first).starts_with(prefix)) {
                // Typing moves the submenu's highlight even when highlightStuck is set; that
                // setting holds back only Down and Up.
                menu_->entryHighlight = i;
                showEntryHighlight();
                return;
            }
        return;
    }
    for (std::size_t i = 0; i < menu_->items.size(); ++i)
        if (lowered(menu_->items[i].first).starts_with(prefix)) {
            menu_->highlight = i;
            return;
        }
}

// Does nothing unless "Move to" is highlighted and its submenu is still closed.
void StandInEditWindow::openSubmenu() {
    if (menu_->submenuOpen || !menu_->highlight || menu_->items[*menu_->highlight].first != "Move to") return;
    const Scenario s = scenario();
    const Id item = menu_->items[*menu_->highlight].second;
    std::vector<std::string> entries = {"Top", ""};
    host_.withSessions([&](SessionStore& store) {
        if (const StandInSession* session = store.current())
            for (const auto& track : session->tracks)
                if (track.isFolder()) entries.push_back(track.name);
    });
    const AXPoint at{260, 100};
    // Each entry is 20 high, the separator included: "Top", the separator and two folders make 80.
    const AXSize size{200, 20.0 * static_cast<double>(entries.size())};
    if (s.submenu == Scenario::Submenu::childWindow)
        menu_->submenuWindow =
            model_->addChild(item, framed("AXWindow", std::nullopt, std::nullopt, at, size));
    if (s.submenu == Scenario::Submenu::popUp)
        menu_->submenuWindow =
            model_->addWindow(application_, framed("AXWindow", "AXDialog", std::nullopt, at, size));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Stays 0 for an unseen submenu, which has no elements. The entries are still recorded, so
        // typing, arrows and Return work the same without anything to see.
        Id id = 0;
        if (menu_->submenuWindow) {
            Element entry = framed("AXMenuItem", std::nullopt, entries[i],
                                   {at.x, at.y + 20.0 * static_cast<double>(i)}, {200, 20});
            entry.enabled = !entries[i].empty();
            id = model_->addChild(*menu_->submenuWindow, std::move(entry));
        }
        menu_->entries.emplace_back(entries[i], id);
    }
    menu_->submenuOpen = true;
    // The text that found "Move to" must not become part of the prefix that is matched against the
    // entries.
    menu_->typed.clear();
    menu_->entryHighlight = 0;
    showEntryHighlight();
    noteEffect("submenu");
}

void StandInEditWindow::moveHighlight(int direction) {
    if (!menu_->submenuOpen) {
        const auto count = static_cast<int>(menu_->items.size());
        // With nothing highlighted, Down starts from -1 and lands on the first item, while Up
        // starts from count and lands on the last.
        const int from =
            menu_->highlight ? static_cast<int>(*menu_->highlight) : (direction > 0 ? -1 : count);
        // Adding count after the first remainder keeps the result from being negative, as % keeps
        // the sign in C++: Up from 0 of 5 gives -1, then 4.
        menu_->highlight = static_cast<std::size_t>(((from + direction) % count + count) % count);
        return;
    }
    if (scenario().highlightStuck) return;
    const auto count = static_cast<int>(menu_->entries.size());
    int at = static_cast<int>(menu_->entryHighlight);
    // Steps over the separator: Down from "Top" at 0 passes 1 and stops at 2, or wraps back to 0
    // if there are no folders. The loop ends because "Top" is never empty.
    do
        at = ((at + direction) % count + count) % count;
    while (menu_->entries[static_cast<std::size_t>(at)].first.empty());
    menu_->entryHighlight = static_cast<std::size_t>(at);
    showEntryHighlight();
}

void StandInEditWindow::showEntryHighlight() {
    // Only the report is skipped here; entryHighlight has already moved, and Return uses it.
    if (!menu_->submenuWindow || !scenario().highlightReadable) return;
    const Id entry = menu_->entries[menu_->entryHighlight].second;
    model_->setAttribute(*menu_->submenuWindow, "AXSelectedChildren", std::vector<Id>{entry});
}

// Return acts only through the submenu. In the name menu itself it just notes "return", whatever
// item is highlighted.
void StandInEditWindow::commit() {
    if (menu_->submenuOpen) {
        const std::string entry = menu_->entries[menu_->entryHighlight].first;
        const std::string leader = menu_->leader;
        // Noted before the attempt, so "move" followed by the entry appears even when the session
        // refuses the move.
        noteEffect("move " + entry);
        host_.withSessions([&](SessionStore& store) {
            try {
                store.ui.moveSelectedTracks(store.require(), leader, entry);
            } catch (const std::exception&) {
                // Pro Tools moves nothing for an entry it cannot take.
            }
        });
    } else {
        noteEffect("return");
    }
    // When the menus stay open the rows aren't refreshed either, so a changed track order shows
    // only at a later rebuild.
    if (!scenario().closesOnReturn) return;
    closeMenus();
    rebuildRows();
}

void StandInEditWindow::closeMenus() {
    if (!menu_) return;
    // A pop-up submenu is a window of its own, not a child of the name menu, so removing the menu
    // alone would leave it on screen.
    if (menu_->submenuWindow) model_->remove(*menu_->submenuWindow);
    model_->remove(menu_->window);
    menu_.reset();
}

} // namespace standin
