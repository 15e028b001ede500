/*
 * Turns what the user does in the category table into edits of the settings draft, and reads the
 * rows to show back from that draft. Row data is not cached here: items() rebuilds the list, while
 * only the selection and the open sheet are this object's own state and are announced through
 * objectWillChange before they change. Drops arrive as text, become a row, and are translated from
 * a gap in the flat list to an index among categories or subcategories. Menus are built as data
 * whose closures call the same edits later.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableModel.h"

#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <algorithm>

namespace kadro {
namespace {

// Index of the first match, or -1, which callers must handle before using the result as a
// position.
std::int64_t tablePosition(const auto& list, const auto& value) {
    const auto at = std::find(list.begin(), list.end(), value);
    return at == list.end() ? -1 : std::int64_t(at - list.begin());
}

} // namespace

CategoryTableModel::CategoryTableModel(std::shared_ptr<SettingsPanelModel> settings)
    : settings_(std::move(settings)) {}

// Each category row is directly followed by its subcategories when it is open. moveBucket relies
// on this to work out a position from the category row's index.
std::vector<CategoryTableItem> CategoryTableModel::items() const {
    const CategorySettings& s = settings_->draft().categorySettings;
    std::vector<CategoryTableItem> out;
    for (ClipCategory c : s.tableCategories()) {
        const bool isOpen = settings_->expandedCategories().contains(c);
        out.push_back(CategoryTableItem::category(c, s, categoryColor(c), isOpen));
        if (!isOpen) continue;
        for (const auto& id : s.orderedBucketIDs(c))
            out.push_back(CategoryTableItem::bucket(id, c, s));
    }
    return out;
}

std::uint32_t CategoryTableModel::categoryColor(ClipCategory c) const {
    const auto& draft = settings_->draft();
    return TrackPaint::ofCategory(draft.categorySettings, draft.colorStyle, c).argb();
}

// Five rows give 5 × 30 + 34 = 184; an empty table still gets the height of three, 124.
int CategoryTableModel::tableHeight(std::size_t itemCount) {
    return int(std::max<std::size_t>(itemCount, 3)) * 30 + 34;
}

// Setting an equal selection returns before the announcement, so writing the same rows back causes
// no further change.
void CategoryTableModel::setSelection(Rows rows) {
    if (rows == selection_) return;
    objectWillChange();
    selection_ = std::move(rows);
}

// Needs exactly one selected row, but it may be a subcategory: its category is then the answer, so
// adding from a subcategory row creates a sibling.
std::optional<ClipCategory> CategoryTableModel::selectedCategory() const {
    if (selection_.size() != 1) return std::nullopt;
    return selection_.begin()->category;
}

// Missing text and text that is not a row's token, such as a drag from elsewhere, are ignored.
void CategoryTableModel::drop(const std::optional<std::string>& text, std::int64_t at,
                              const std::vector<CategoryTableItem>& shown) {
    if (!text) return;
    if (auto row = CategoryTableRow::fromDragToken(*text)) move(*row, at, shown);
}

void CategoryTableModel::move(const CategoryTableRow& row, std::int64_t toFlatIndex,
                              const std::vector<CategoryTableItem>& shown) {
    if (row.bucket)
        moveBucket(*row.bucket, row.category, toFlatIndex, shown);
    else
        moveCategory(row.category, toFlatIndex, shown);
}

// Moves a subcategory within its own category only. The gap d is counted from just below the
// category row: with that row at index 2 and three subcategories, gaps 3 to 6 become d = 0 to 3,
// and any other gap is refused.
void CategoryTableModel::moveBucket(const std::string& id, ClipCategory in, std::int64_t flat,
                                    const std::vector<CategoryTableItem>& shown) {
    std::int64_t header = -1;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].id == CategoryTableRow::ofCategory(in)) header = std::int64_t(i);
    if (header < 0) return;
    const std::int64_t d = flat - (header + 1);
    const auto ids = settings_->draft().categorySettings.orderedBucketIDs(in);
    if (d < 0 || d > std::int64_t(ids.size()) || ids.empty()) return;
    const std::int64_t k = tablePosition(ids, id);
    if (k < 0) return;
    // The gaps directly above and below the row leave it where it is, so no edit is made.
    if ((k < d && d == k + 1) || (k >= d && d == k)) return;
    // Taking the row out shifts the later ones up by one, so a downward move ends one lower than
    // its gap. From k = 0 to the last gap d = 3 the final index is 2; from k = 2 to d = 0 it is 0.
    const std::int64_t to = k < d ? d - 1 : d;
    settings_->editCategories([&](const CategorySettings& s) { return s.movingBucket(id, in, to); });
}

// Only category rows above the gap count, so a gap among the subcategories of an open category
// means the place after that category. For rows A, a1, a2, B, C, dropping A at gap 4 counts A and
// B, giving 2, less 1 for A itself: index 1. Dropping C at gap 2 counts only A and also gives
// index 1.
void CategoryTableModel::moveCategory(ClipCategory c, std::int64_t flat, const std::vector<CategoryTableItem>& shown) {
    const auto cats = settings_->draft().categorySettings.tableCategories();
    const std::int64_t from = tablePosition(cats, c);
    if (from < 0) return;
    std::int64_t above = 0;
    for (std::int64_t i = 0; i < flat && i < std::int64_t(shown.size()); ++i)
        if (!shown[std::size_t(i)].id.isBucket()) ++above;
    const std::int64_t to = from < above ? above - 1 : above;
    if (to == from) return;
    settings_->editCategories([&](const CategorySettings& s) { return s.moving(c, to); });
}

void CategoryTableModel::addBucket(ClipCategory to, std::chrono::system_clock::time_point now) {
    settings_->createBucket(to, now);
    // Toggling is only right for a closed category; on an open one it would hide the new row.
    if (!settings_->expandedCategories().contains(to)) settings_->toggleExpanded(to);
}

// Category rows among the given ones are skipped, and nothing happens, not even to the selection,
// when no subcategory is left.
void CategoryTableModel::removeBuckets(const Rows& rows) {
    std::vector<CategoryTableRow> buckets;
    for (const auto& row : rows)
        if (row.isBucket()) buckets.push_back(row);
    if (buckets.empty()) return;
    // The removals are chained on one copy, so several rows go into the draft as a single edit.
    settings_->editCategories([&](const CategorySettings& s) {
        CategorySettings edited = s;
        for (const auto& row : buckets)
            edited = edited.removingBucket(*row.bucket, row.category);
        return edited;
    });
    // rows may be selection_ itself, as in removeSelected(), so the rows are erased from a copy;
    // erasing from the selection would change the set while it is being walked.
    Rows kept = selection_;
    for (const auto& row : rows)
        kept.erase(row);
    setSelection(std::move(kept));
}

void CategoryTableModel::toggleExpanded(ClipCategory c) { settings_->toggleExpanded(c); }

void CategoryTableModel::rename(const CategoryTableRow& row, const std::string& text) {
    if (row.bucket) {
        settings_->editCategories([&](const CategorySettings& s) { return s.renamingBucket(*row.bucket, text); });
        return;
    }
    // Trimming comes before cutting, so leading spaces do not use up the limit. A subcategory's
    // text is handed on unchanged above.
    const std::string name(UnicodeText::leadingCharacters(UnicodeText::trimmed(text), categoryNameLimit));
    settings_->editCategories([&](const CategorySettings& s) { return s.renaming(row.category, name); });
}

void CategoryTableModel::recolor(const CategoryTableRow& row, std::optional<std::uint32_t> argb) {
    settings_->editCategories([&](const CategorySettings& s) {
        // Without a colour, a category is given the one it already reports, while a subcategory
        // goes back to inheriting.
        if (!row.bucket) return s.coloring(row.category, argb.value_or(s.color(row.category)));
        return argb ? s.coloringBucket(*row.bucket, *argb) : s.inheritingBucketColor(*row.bucket);
    });
}

void CategoryTableModel::setMono(const CategoryTableRow& row, bool on) {
    settings_->editCategories([&](const CategorySettings& s) {
        return row.bucket ? s.settingBucketMonoToStereo(*row.bucket, on) : s.settingMonoToStereo(row.category, on);
    });
}

void CategoryTableModel::openRecognition(const CategoryTableRow& row) {
    if (row.bucket) present(CategoryTableSheet::tags(*row.bucket, row.category));
}

// One row gets the menu of its kind. Several rows get only the removal, and only if a subcategory
// is among them; no rows give an empty menu. The rows are captured by value because the entry runs
// after this call has returned.
std::vector<CategoryTableModel::MenuEntry> CategoryTableModel::contextMenu(const Rows& rows) {
    if (rows.size() == 1) {
        const auto& row = *rows.begin();
        return row.bucket ? bucketMenu(*row.bucket, row.category) : categoryMenu(row.category);
    }
    if (std::none_of(rows.begin(), rows.end(), [](const auto& r) { return r.isBucket(); })) return {};
    return {{MenuEntry::Kind::action, "Remove Subcategories", true, true, [this, rows] { removeBuckets(rows); }, {}}};
}

std::vector<CategoryTableModel::MenuEntry> CategoryTableModel::bucketMenu(const std::string& id, ClipCategory in) {
    const auto ids = settings_->draft().categorySettings.orderedBucketIDs(in);
    // An id that is no longer listed is treated as position 0, which keeps Move Up disabled.
    const std::int64_t k = std::max<std::int64_t>(tablePosition(ids, id), 0);
    const std::int64_t n = std::int64_t(ids.size());
    // The target is the final index, as movingBucket also gets it from a drop. With three rows,
    // the one at 1 moves to 0 or 2; the first cannot go up and the last cannot go down. The
    // closures hold copies of the id and category, since they outlive this call.
    auto moveTo = [this, id, in](std::int64_t to) {
        return [this, id, in, to] {
            settings_->editCategories([&](const CategorySettings& s) { return s.movingBucket(id, in, to); });
        };
    };
    return {
        {MenuEntry::Kind::action, "Rename\u2026", true, false, [this, id] { present(CategoryTableSheet::renaming(id)); }, {}},
        {MenuEntry::Kind::action, "Choose What Lands Here\u2026", true, false,
         [this, id, in] { present(CategoryTableSheet::tags(id, in)); }, {}},
        MenuEntry::divider(),
        {MenuEntry::Kind::action, "Move Up", k > 0, false, moveTo(k - 1), {}},
        {MenuEntry::Kind::action, "Move Down", k < n - 1, false, moveTo(k + 1), {}},
        MenuEntry::divider(),
        {MenuEntry::Kind::action, "Remove Subcategory", true, true,
         [this, row = CategoryTableRow::ofBucket(id, in)] { removeBuckets({row}); }, {}},
    };
}

std::vector<CategoryTableModel::MenuEntry> CategoryTableModel::categoryMenu(ClipCategory c) {
    const CategorySettings& s = settings_->draft().categorySettings;
    const auto cats = s.tableCategories();
    const std::int64_t i = std::max<std::int64_t>(tablePosition(cats, c), 0);
    const std::int64_t m = std::int64_t(cats.size());
    auto moveTo = [this, c](std::int64_t to) {
        return [this, c, to] { settings_->editCategories([&](const CategorySettings& s) { return s.moving(c, to); }); };
    };
    std::vector<MenuEntry> menu{
        {MenuEntry::Kind::action, "New Subcategory", true, false, [this, c] { addBucket(c); }, {}}};
    // The submenu appears only when there is something to restore. Each entry copies its id, as
    // the list it comes from is gone by the time the entry runs.
    if (const auto unassigned = s.subcategories("", c); !unassigned.empty()) {
        MenuEntry restore{MenuEntry::Kind::submenu, "Restore Unassigned", true, false, {}, {}};
        for (const auto& sub : unassigned)
            restore.children.push_back({MenuEntry::Kind::action, sub.name, true, false,
                                        [this, id = sub.id] {
                                            settings_->editCategories([&](const CategorySettings& s) {
                                                return s.restoringSubcategory(id);
                                            });
                                        },
                                        {}});
        menu.push_back(std::move(restore));
    }
    menu.push_back(MenuEntry::divider());
    menu.push_back({MenuEntry::Kind::action, "Move Up", i > 0, false, moveTo(i - 1), {}});
    menu.push_back({MenuEntry::Kind::action, "Move Down", i < m - 1, false, moveTo(i + 1), {}});
    return menu;
}

// One subcategory in a mixed selection is enough, because removeBuckets skips the category rows.
bool CategoryTableModel::canRemove() const {
    return std::any_of(selection_.begin(), selection_.end(), [](const auto& r) { return r.isBucket(); });
}

void CategoryTableModel::addToSelected() {
    if (auto c = selectedCategory()) addBucket(*c);
}

void CategoryTableModel::present(CategoryTableSheet sheet) {
    objectWillChange();
    sheet_ = std::move(sheet);
}

void CategoryTableModel::dismissSheet() {
    if (!sheet_) return;
    objectWillChange();
    sheet_.reset();
}

// The catalogue name stays unset for a subcategory the catalogue does not know; without an open
// sheet both inputs are empty.
CategoryTableModel::RenameInputs CategoryTableModel::renameInputs() const {
    if (!sheet_) return {};
    RenameInputs inputs{settings_->draft().categorySettings.bucketName(sheet_->bucket), std::nullopt};
    if (auto catalogued = SubcategoryCatalog::subcategory(sheet_->bucket)) inputs.catalogName = catalogued->name;
    return inputs;
}

// An answer that comes after the sheet has closed is dropped. The id is copied first, so the edit
// does not depend on sheet_ staying set.
void CategoryTableModel::finishRename(const std::string& name) {
    if (!sheet_) return;
    const std::string id = sheet_->bucket;
    settings_->editCategories([&](const CategorySettings& s) { return s.renamingBucket(id, name); });
    dismissSheet();
}

// Replaces the whole map of tag homes, not just the entries of the open subcategory, so the caller
// must pass the complete map.
void CategoryTableModel::finishTags(std::map<std::string, std::string> homes) {
    if (!sheet_) return;
    settings_->editCategories([&](const CategorySettings& s) {
        CategorySettings edited = s;
        edited.tagHome = std::move(homes);
        return edited;
    });
    dismissSheet();
}

std::optional<Motion> CategoryTableModel::structuralMotion() {
    if (norvi::editor::ReduceMotion::isOn()) return std::nullopt;
    return AppMotion::structural();
}

} // namespace kadro
