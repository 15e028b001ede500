// The Pro Tools part of the stand-in's user-interface tree: its menu bar in three languages, its
// Edit and Video windows, and the effects of its menu items on the host's session.
#include "StandIns/ProTools/Host/StandInHost.h"
#include "StandIns/ProTools/UI/UIModel.h"

#include <algorithm>

namespace standin {

// Takes no lock itself, so callers hold mutex_. proTools_ starts at 0 and gets its process number
// in launchProTools; until then the lookup finds no entry and throws, which is how every method
// that builds on this one refuses to work before launch.
UIModel::Id UIModel::proToolsElement() const {
    const auto it = applications_.find(proTools_);
    if (it == applications_.end())
        throw std::logic_error("Pro Tools is not launched in the user-interface model");
    return it->second;
}

UIModel::Id UIModel::proToolsApplication() const {
    std::lock_guard lock(mutex_);
    return proToolsElement();
}

// Registers the process first, then hangs the Edit window and the menu bar on its application
// element. mutex_ is recursive, so the public methods called from here can lock it again.
kadro::RunningApplication UIModel::launchProTools(bool front, const std::string& bundleIdentifier,
                                                  std::optional<std::int32_t> processIdentifier) {
    std::lock_guard lock(mutex_);
    const auto app = runApplication(bundleIdentifier, front, processIdentifier);
    // Must come before proToolsElement and buildMenuBar, which both find the application through
    // proTools_.
    proTools_ = app.processIdentifier;
    const Id application = proToolsElement();
    nodes_.at(application).element.title = "Pro Tools";
    // The name is read once, at launch, and copied out of the store. With no current session the
    // window is titled "Edit: Untitled".
    const std::string session = host_.withSessions([](SessionStore& store) {
        return store.current() ? store.current()->name : std::string("Untitled");
    });
    // The fields are given by position, so the four empty ones are value, identifier, mark and
    // enabled. Reordering Element would silently shift or break this list.
    const Id edit = addWindow(application, Element{"AXWindow",
                                                   "AXStandardWindow",
                                                   "Edit: " + session,
                                                   {},
                                                   {},
                                                   {},
                                                   {},
                                                   kadro::AXPoint{0, 0},
                                                   kadro::AXSize{1440, 900}});
    setCloseButton(edit, Element{"AXButton", "AXCloseButton"});
    buildMenuBar();
    return app;
}

// Builds three levels: the bar item, one AXMenu of the same title below it, then the items.
// menuItem relies on that menu being the bar item's first child. An empty list still gives a menu,
// just without items.
UIModel::Id UIModel::addMenu(Id bar, const std::string& title,
                             const std::vector<std::pair<std::string, Binding>>& items) {
    const Id barItem = addChild(bar, Element{"AXMenuBarItem", std::nullopt, title});
    const Id menu = addChild(barItem, Element{"AXMenu", std::nullopt, title});
    for (const auto& [itemTitle, binding] : items) {
        const Id item = addChild(menu, Element{"AXMenuItem", std::nullopt, itemTitle});
        // addChild takes only the description, so what a press does is attached to the node
        // afterwards.
        find(item)->binding = binding;
    }
    return barItem;
}

// Builds a whole bar from language_ and deleteItem_, so both must be set before the call. Menu
// items get new elements each time, so look them up again with menuItem after a change.
void UIModel::buildMenuBar() {
    const Id bar = setMenuBar(proToolsElement(), Element{"AXMenuBar"});
    std::vector<std::pair<std::string, Binding>> track = {{"New\u2026", Binding::none},
                                                          {"Duplicate\u2026", Binding::none}};
    // With DeleteItem::none neither line applies and the Track menu keeps just its first two
    // items.
    if (deleteItem_ == DeleteItem::plain) track.emplace_back("Delete", Binding::deleteItem);
    if (deleteItem_ == DeleteItem::ellipsis) track.emplace_back("Delete\u2026", Binding::deleteItem);
    const std::vector<std::pair<std::string, Binding>> options = {
        {"Link Timeline and Edit Selection", Binding::linkTimeline},
        {"Link Track and Edit Selection", Binding::linkTrack}};
    const std::vector<std::pair<std::string, Binding>> window = {{"Edit", Binding::none},
                                                                 {"Mix", Binding::none},
                                                                 {"Video", Binding::videoItem},
                                                                 {"Color Palette", Binding::none}};
    switch (language_) {
    case MenuLanguage::english:
        for (const char* title : {"Pro Tools", "File", "Edit", "View"})
            addMenu(bar, title, {});
        addMenu(bar, "Track", track);
        for (const char* title : {"Clip", "Event", "AudioSuite"})
            addMenu(bar, title, {});
        addMenu(bar, "Options", options);
        addMenu(bar, "Setup", {});
        addMenu(bar, "Window", window);
        addMenu(bar, "Help", {});
        break;
    case MenuLanguage::french:
        for (const char* title : {"Pro Tools", "Fichier", "\u00c9dition", "Affichage"})
            addMenu(bar, title, {});
        // The French bar doesn't use deleteItem_: "Supprimer" is there whatever setDeleteItem
        // chose. Its Options menu is empty, so the two link items can't be reached in this
        // language.
        addMenu(bar, "Piste", {{"Supprimer", Binding::deleteItem}});
        for (const char* title : {"Clip", "\u00c9v\u00e9nement", "AudioSuite", "Options", "Configuration"})
            addMenu(bar, title, {});
        addMenu(bar, "Fen\u00eatre", {{"Vid\u00e9o", Binding::videoItem}});
        addMenu(bar, "Aide", {});
        break;
    case MenuLanguage::inconclusive:
        addMenu(bar, "Pro Tools", {});
        // An empty title is still a title: menuItem finds this entry with the path {""}.
        addMenu(bar, "", {});
        addMenu(bar, "Track", track);
        addMenu(bar, "Window", window);
        break;
    }
}

// The choice is stored before the rebuild. Before launch the rebuild throws, but launchProTools
// will still use the stored language.
void UIModel::setMenuLanguage(MenuLanguage language) {
    std::lock_guard lock(mutex_);
    language_ = language;
    buildMenuBar();
}

void UIModel::setDeleteItem(DeleteItem item) {
    std::lock_guard lock(mutex_);
    deleteItem_ = item;
    buildMenuBar();
}

void UIModel::setSelectionLinks(bool timeline, bool track) {
    std::lock_guard lock(mutex_);
    linkTimeline_ = timeline;
    linkTrack_ = track;
}

std::pair<bool, bool> UIModel::selectionLinks() const {
    std::lock_guard lock(mutex_);
    return {linkTimeline_, linkTrack_};
}

void UIModel::setVideoOpen(bool open) {
    std::lock_guard lock(mutex_);
    // Asking for the present state does nothing, so a second open doesn't add a second window, and
    // closing before launch doesn't throw.
    if (open == videoWindow_.has_value()) return;
    if (!open) {
        removeLocked(*videoWindow_);
        return;
    }
    const Id window = addWindow(proToolsElement(), Element{"AXWindow",
                                                           "AXStandardWindow",
                                                           "Video",
                                                           {},
                                                           {},
                                                           {},
                                                           {},
                                                           kadro::AXPoint{100, 100},
                                                           kadro::AXSize{640, 360}});
    setCloseButton(window, Element{"AXButton", "AXCloseButton"});
    // Set last, so if Pro Tools isn't launched and proToolsElement throws, the video still counts
    // as closed.
    videoWindow_ = window;
}

bool UIModel::videoOpen() const {
    std::lock_guard lock(mutex_);
    return videoWindow_.has_value();
}

// Walks down one title per step. For {"Track", "Delete"} it finds "Track" among the bar's
// children, steps into its menu, then finds "Delete" there. An empty path gives the bar itself,
// and among equal titles the first wins.
std::optional<UIModel::Id> UIModel::menuItem(const std::vector<std::string>& path) {
    std::lock_guard lock(mutex_);
    const Node& app = nodes_.at(proToolsElement());
    if (!app.menuBar) return std::nullopt;
    Id at = *app.menuBar;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            const auto& children = nodes_.at(at).children;
            // An item without a submenu ends the walk here when the path goes on past it.
            if (children.empty()) return std::nullopt;
            at = children.front(); // the item's menu
        }
        const auto& children = nodes_.at(at).children;
        const auto found = std::find_if(children.begin(), children.end(),
                                        [&](Id child) { return nodes_.at(child).element.title == path[i]; });
        if (found == children.end()) return std::nullopt;
        at = *found;
    }
    return at;
}

// Names are collected first and deleted in one call, so the track list isn't changed while it is
// being read. Without a current session nothing happens.
void UIModel::deleteSelectedTracks() {
    host_.withSessions([](SessionStore& store) {
        StandInSession* session = store.current();
        if (!session) return;
        std::vector<std::string> selected;
        for (const auto& track : session->tracks)
            if (track.selected) selected.push_back(track.name);
        session->deleteTracks(selected);
    });
}

} // namespace standin
