#pragma once
#include "Kadro2PanelUI/Components/Support/Binding.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kadro {

// The panel's segmented control: one tab per choice, a pill behind the chosen one. The selection lives
// with the caller; the switch works on the tabs' positions.
class ModeSwitch final : public ObservableObject {
public:
    static constexpr int inset = 4;
    static constexpr int tabPaddingX = 18;
    static constexpr int tabPaddingY = 9;

    enum class Backing { none, pill, hover };

    ModeSwitch(QStringList titles, std::function<std::optional<int>()> selectedTab, std::function<void(int)> select,
               bool fillsWidth);

    // A switch over distinct items whose selection `selection` keeps.
    template <class Item>
    static std::unique_ptr<ModeSwitch> over(std::vector<Item> items, std::function<QString(const Item&)> title,
                                            Binding<Item> selection, bool fillsWidth = false) {
        QStringList titles;
        for (const auto& item : items) titles << title(item);
        auto selected = [items, get = selection.get]() -> std::optional<int> {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i] == get()) return int(i);
            return std::nullopt;
        };
        auto select = [items, set = selection.set](int tab) { set(items[std::size_t(tab)]); };
        return std::make_unique<ModeSwitch>(titles, selected, select, fillsWidth);
    }

    const QStringList& titles() const { return titles_; }
    bool fillsWidth() const { return fillsWidth_; }
    // None when the selection matches no item.
    std::optional<int> activeTab() const { return selectedTab_(); }
    std::optional<int> hoveredTab() const { return hovered_; }

    // Selects the tab's item; false (and nothing happens) when it is already the chosen one.
    bool press(int tab);
    void setHovered(std::optional<int> tab);

    // The label is the label colour when active or hovered, else the secondary one.
    bool usesLabelColour(int tab) const { return tab == activeTab() || tab == hovered_; }
    Backing backing(int tab) const;

private:
    QStringList titles_;
    std::function<std::optional<int>()> selectedTab_;
    std::function<void(int)> select_;
    bool fillsWidth_;
    std::optional<int> hovered_;
};

} // namespace kadro
