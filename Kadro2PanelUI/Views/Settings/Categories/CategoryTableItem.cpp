/*
 * Builds the display values of one table row from the category settings, with one builder for a
 * category's own row and one for a subcategory's. Neither keeps state, so after an edit a row is
 * brought up to date by building it again.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTableItem.h"

#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"

#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Models/Classification/SubcategoryCatalog.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

namespace kadro {

// The caller passes the colour in because it depends on the draft's colour style, which is kept
// beside the category settings.
CategoryTableItem CategoryTableItem::category(ClipCategory c, const CategorySettings& in, std::uint32_t color,
                                              bool isOpen) {
    CategoryTableItem item;
    item.id = CategoryTableRow::ofCategory(c);
    item.name = in.name(c);
    item.color = color;
    item.isOpen = isOpen;
    const auto all = SubcategoryCatalog::subcategories(c).size();
    const auto unassigned = in.subcategories("", c).size();
    // With 8 subcategories of which 3 are unassigned the cell reads "5/8 assigned", and the help
    // adds that the rest follows the category. A category without subcategories shows a dash and
    // has no help.
    if (all > 0) {
        const auto assigned = std::to_string(all - unassigned);
        item.recognition = assigned + "/" + std::to_string(all) + " assigned";
        item.recognitionHelp =
            assigned + " of " + countText(all, "subcategory", "subcategories") + " assigned below";
        if (unassigned > 0) item.recognitionHelp += " \u2014 the rest follows the " + in.name(c) + " settings";
    } else {
        item.recognition = "\u2014";
    }
    // A category without a stored row, or with no mono value in it, counts as off.
    const auto row = in.categoryRows.find(c);
    item.isMono = row != in.categoryRows.end() && row->second.isMonoToStereo.value_or(false);
    item.templateTrack = in.templateTrack(c).value_or("");
    return item;
}

CategoryTableItem CategoryTableItem::bucket(const std::string& id, ClipCategory c, const CategorySettings& in) {
    CategoryTableItem item;
    item.id = CategoryTableRow::ofBucket(id, c);
    item.name = in.bucketName(id);
    // The colour its tracks land with; the import's colour style is not applied to subcategory rows.
    item.color = TrackPaint::ofBucket(in, TrackPaint::Style::colorPalette, id, c).argb();
    const auto members = in.subcategories(id, c);
    std::string chips;
    for (const auto& chip : SettingsPanelModel::recognitionChips(members))
        chips += (chips.empty() ? "" : ", ") + chip;
    // The prompt takes the place of the joined chips when there are none to show.
    item.recognition = chips.empty() ? "Assign\u2026" : chips;
    item.recognitionHelp = SettingsPanelModel::recognitionHelp(members);
    item.isEmptyBucket = members.empty();
    item.isMono = in.isBucketMonoToStereo(id, c);
    item.templateTrack = in.bucketTemplateTrack(id, c).value_or("");
    return item;
}

} // namespace kadro
