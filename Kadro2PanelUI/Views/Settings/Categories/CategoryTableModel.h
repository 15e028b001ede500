#pragma once
// The category table over the settings window's model: the flat list of rows, the drop and move rules,
// adding and removing subcategories, the cells' edits, the selection with its category, the context menu
// and the footer as data, and the open sheet. Every change goes into the draft through the category
// operations; refusals change nothing and say nothing. Main thread only.
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableItem.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableSheet.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kadro {

class SettingsPanelModel;

class CategoryTableModel final : public ObservableObject {
public:
    using Rows = std::set<CategoryTableRow>;

    // One entry of the context menu.
    struct MenuEntry {
        enum class Kind { action, divider, submenu };
        Kind kind = Kind::action;
        std::string title;
        bool isEnabled = true;
        bool isDestructive = false;
        std::function<void()> run;
        std::vector<MenuEntry> children; // a submenu's entries

        static MenuEntry divider() { return {Kind::divider, {}, true, false, {}, {}}; }
    };
    // The inputs of the rename sheet for the open subcategory.
    struct RenameInputs {
        std::string name;
        std::optional<std::string> catalogName;
    };

    static constexpr const char* removeHint = "Remove this subcategory \u2014 its contents go back to unassigned";
    static constexpr const char* monoToStereoHint =
        "When enabled, mono tracks in this category will be imported as stereo tracks with a dummy\n"
        "second channel. This can be useful for categories that often contain mono tracks that\n"
        "need to be panned or processed with stereo effects.";
    static constexpr const char* emptyBucketHint =
        "Nothing lands here yet \u2014 click the RECOGNITION cell to choose what this subcategory collects.";
    static constexpr const char* tableHelp =
        "Clips are matched against the categories from top to bottom. Right-click a row to move it.";
    static constexpr const char* addHelp = "Add a subcategory to the selected category";
    static constexpr std::size_t categoryNameLimit = 20; // user-perceived characters

    explicit CategoryTableModel(std::shared_ptr<SettingsPanelModel> settings);

    SettingsPanelModel& settings() const { return *settings_; }
    const std::shared_ptr<SettingsPanelModel>& settingsModel() const { return settings_; }

    // Rebuilt from the draft on every call.
    std::vector<CategoryTableItem> items() const;
    std::uint32_t categoryColor(ClipCategory c) const;
    // max(items, 3) × 30 + 34.
    static int tableHeight(std::size_t itemCount);

    const Rows& selection() const { return selection_; }
    void setSelection(Rows rows);
    std::optional<ClipCategory> selectedCategory() const;

    // A dropped text at a gap of the shown list (0 above the first row, the count below the last).
    void drop(const std::optional<std::string>& text, std::int64_t at, const std::vector<CategoryTableItem>& shown);
    void move(const CategoryTableRow& row, std::int64_t toFlatIndex, const std::vector<CategoryTableItem>& shown);
    // Opens a closed category so that the new row shows.
    void addBucket(ClipCategory to, std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
    // Subcategory rows only; every given row leaves the selection.
    void removeBuckets(const Rows& rows);
    void toggleExpanded(ClipCategory c);

    // The cells' edits. A category's name is trimmed and cut to its first 20 characters.
    void rename(const CategoryTableRow& row, const std::string& text);
    // None: a subcategory takes its category's colour (a category its stored colour).
    void recolor(const CategoryTableRow& row, std::optional<std::uint32_t> argb);
    void setMono(const CategoryTableRow& row, bool on);
    // A subcategory's Recognition cell opens its tag picker; a category's does nothing.
    void openRecognition(const CategoryTableRow& row);

    // The menu for the rows it is opened on; indices are taken now.
    std::vector<MenuEntry> contextMenu(const Rows& rows);
    bool canAdd() const { return selectedCategory().has_value(); }
    bool canRemove() const;
    void addToSelected();
    void removeSelected() { removeBuckets(selection_); }

    const std::optional<CategoryTableSheet>& presentedSheet() const { return sheet_; }
    void present(CategoryTableSheet sheet);
    void dismissSheet();
    RenameInputs renameInputs() const;
    // The sheets' answers: stored in the draft, then the sheet closes.
    void finishRename(const std::string& name);
    void finishTags(std::map<std::string, std::string> homes);

    // The animation of structural changes: none while Reduce Motion is on.
    static std::optional<Motion> structuralMotion();

private:
    void moveBucket(const std::string& id, ClipCategory in, std::int64_t flat,
                    const std::vector<CategoryTableItem>& shown);
    void moveCategory(ClipCategory c, std::int64_t flat, const std::vector<CategoryTableItem>& shown);
    std::vector<MenuEntry> bucketMenu(const std::string& id, ClipCategory in);
    std::vector<MenuEntry> categoryMenu(ClipCategory c);

    std::shared_ptr<SettingsPanelModel> settings_;
    Rows selection_;
    std::optional<CategoryTableSheet> sheet_;
};

} // namespace kadro
