/*
 * Hands a chosen tab to the caller and holds only the hovered tab as changing state of its own;
 * the active tab is asked for anew each time. Both setters call `objectWillChange` before the
 * change, so the old state still holds during that call.
 */
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitch.h"

namespace kadro {

ModeSwitch::ModeSwitch(QStringList titles, std::function<std::optional<int>()> selectedTab,
                       std::function<void(int)> select, bool fillsWidth)
    : titles_(std::move(titles)), selectedTab_(std::move(selectedTab)), select_(std::move(select)),
      fillsWidth_(fillsWidth) {}

bool ModeSwitch::press(int tab) {
    if (tab < 0 || tab >= titles_.size() || activeTab() == tab) return false;
    objectWillChange();
    select_(tab);
    return true;
}

void ModeSwitch::setHovered(std::optional<int> tab) {
    if (tab == hovered_) return;
    objectWillChange();
    hovered_ = tab;
}

ModeSwitch::Backing ModeSwitch::backing(int tab) const {
    // Asked first, so a tab both active and hovered gets the pill.
    if (tab == activeTab()) return Backing::pill;
    return tab == hovered_ ? Backing::hover : Backing::none;
}

} // namespace kadro
