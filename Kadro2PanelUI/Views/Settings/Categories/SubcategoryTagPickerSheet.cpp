/*
 * Lets the user sort tags between groups on a private copy of the homes map and hands that copy
 * over when done. A chip's tap runs move(), which changes homes_ at once and queues rebuild() for
 * the next turn of the event loop. rebuild() asks the settings to group the tags by homes_, then
 * makes the sections and chips anew. shown_ mirrors the sections on screen for the lookup methods,
 * and its chip pointers last only until the next rebuild.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/SubcategoryTagPickerSheet.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Layout/FlowArrangement.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/Categories/DialogTextButton.h"
#include "Kadro2PanelUI/Views/Settings/Categories/TagPickerChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace kadro {
namespace {

// The ink goes in through the palette, on a copy that is set back, because the label's own palette
// cannot be edited in place.
QLabel* tagSheetNote(const QString& text, TextStyle style, bool italic = false) {
    auto* label = new QLabel(text);
    QFont f = PanelFont::of(style);
    f.setItalic(italic);
    label->setFont(f);
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, PanelColors::tertiaryInk());
    label->setPalette(p);
    return label;
}

} // namespace

SubcategoryTagPickerSheet::SubcategoryTagPickerSheet(CategorySettings settings, std::string bucketID,
                                                     ClipCategory category, Homes homes,
                                                     std::function<void(const Homes&)> onDone,
                                                     std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)), bucketID_(std::move(bucketID)), category_(category),
      homes_(std::move(homes)), onDone_(std::move(onDone)), onCancel_(std::move(onCancel)),
      sections_(new QVBoxLayout) {
    setPalette(PanelColors::darkPalette());
    setFixedWidth(sheetWidth);
    auto* column = BoxLayouts::column(this, {20, 20, 20, 20}, 0);
    // The parameters have been moved into the members by now, so the texts must read settings_ and
    // bucketID_.
    auto* title = new QLabel(QString::fromUtf8("What lands in \u201C") +
                             QString::fromStdString(settings_.bucketName(bucketID_)) + QString::fromUtf8("\u201D?"));
    title->setFont(PanelFont::of(TextStyle::title2, QFont::DemiBold));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(4);
    column->addWidget(tagSheetNote("Click a subcategory to move it. Anything left in " +
                                   QString::fromStdString(settings_.name(category_)) +
                                   " General follows the macro settings.",
                               TextStyle::subheadline));
    column->addSpacing(16);
    sections_->setContentsMargins(0, 0, 0, 0);
    sections_->setSpacing(14);
    column->addLayout(sections_);
    column->addSpacing(16);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch(1);
    cancel_ = new DialogTextButton("Cancel", false, [this] { cancel(); });
    done_ = new DialogTextButton("Done", true, [this] { done(); });
    buttons->addWidget(cancel_);
    buttons->addWidget(done_);
    column->addLayout(buttons);
    // Comes last: it fills sections_ and then sizes the sheet from its hint, which has to count
    // the title and the buttons too.
    rebuild();
}

// The new home replaces an earlier one or is added. Going back to General stores "" as an entry
// and does not erase the tag. homes() shows the move at once, headers() and chips() only after the
// queued rebuild. The timer is tied to this sheet, so nothing runs if the sheet is destroyed
// first.
void SubcategoryTagPickerSheet::move(const Subcategory& tag, const std::string& to) {
    homes_[tag.id] = to;
    // The tapped chip goes with the rebuild: not inside its own click.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

// Builds one group and also records it in shown_, so the order of calls sets the indexes used by
// chips() and placeholder(). The header is upper-cased for display only; headers() returns it as
// passed in.
QWidget* SubcategoryTagPickerSheet::section(const QString& header, std::vector<TagPickerChip*> chips,
                                            const QString& placeholder) {
    auto* box = new QWidget;
    auto* column = BoxLayouts::column(box, {}, 7);
    auto* head = new QLabel(header.toUpper());
    QFont f = PanelFont::of(TextStyle::caption, QFont::DemiBold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    head->setFont(f);
    QPalette p = head->palette();
    p.setColor(QPalette::WindowText, PanelColors::tertiaryInk());
    head->setPalette(p);
    column->addWidget(head);
    if (chips.empty()) {
        column->addWidget(tagSheetNote(placeholder, TextStyle::subheadline, true));
    } else {
        // The sheet's width is fixed: the chips are placed once, in lines of that width.
        auto* flow = new QWidget;
        const FlowArrangement arrangement{6, 6, false};
        std::vector<QSizeF> sizes;
        for (auto* chip : chips) {
            // Chips arrive without a parent. From here `flow` owns them, so deleting the section's
            // widget in rebuild() deletes them as well.
            chip->setParent(flow);
            sizes.push_back(chip->sizeHint());
        }
        // The column's margins of 20 on each side leave 420 - 40 = 380 for the chips.
        const double width = sheetWidth - 40;
        // Rounded up, so that a fractional height such as 58.2 becomes 59 and the last line is not
        // cut off by the conversion to int.
        const double height = std::ceil(arrangement.size(sizes, width).height());
        flow->setFixedSize(int(width), int(height));
        const auto frames = arrangement.frames(sizes, QRectF(0, 0, width, height));
        for (std::size_t i = 0; i < chips.size(); ++i)
            chips[i]->setGeometry(frames[i].toAlignedRect());
        column->addWidget(flow);
    }
    // The chips are moved away here, so this has to follow the code above that measures and places
    // them.
    shown_.push_back({header, std::move(chips), placeholder});
    return box;
}

void SubcategoryTagPickerSheet::rebuild() {
    // takeAt() gives up the item, and a layout item does not own its widget, so both are deleted
    // here.
    while (auto* item = sections_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The recorded chips were destroyed just above; clearing the list drops the dangling pointers
    // before section() adds new entries.
    shown_.clear();
    const auto tags = settings_.tagSections(bucketID_, category_, homes_);
    // `to` is where a tap sends the tag, not where it is now. The handler copies both `tag` and
    // `to`, since the list and the "" passed below are gone long before a click.
    auto chipsOf = [this](const std::vector<Subcategory>& list, TagPickerChipKind kind, const std::string& to) {
        std::vector<TagPickerChip*> chips;
        for (const auto& tag : list)
            chips.push_back(new TagPickerChip(QString::fromStdString(tag.name), std::nullopt, kind,
                                              [this, tag, to] { move(tag, to); }));
        return chips;
    };
    // A tap here takes the tag out, to General (""); a tap in the groups below brings it into
    // bucketID_.
    sections_->addWidget(section("In this subcategory", chipsOf(tags.here, TagPickerChipKind::here, ""),
                                 QString::fromUtf8("Nothing yet \u2014 click below to add.")));
    sections_->addWidget(section("In " + QString::fromStdString(settings_.name(category_)) + " General",
                                 chipsOf(tags.general, TagPickerChipKind::general, bucketID_),
                                 QString::fromUtf8("\u2014")));
    // This group appears only when it has tags, so there are two or three sections and index 2 may
    // not exist. It needs no placeholder for the same reason.
    if (!tags.elsewhere.empty()) {
        std::vector<TagPickerChip*> chips;
        for (const auto& owned : tags.elsewhere)
            chips.push_back(new TagPickerChip(QString::fromStdString(owned.subcategory.name),
                                              QString::fromStdString(owned.owner), TagPickerChipKind::elsewhere,
                                              [this, tag = owned.subcategory] { move(tag, bucketID_); }));
        sections_->addWidget(section("In other subcategories", std::move(chips), {}));
    }
    resize(sizeHint()); // not adjustSize(): a window would be kept to part of the screen
}

std::vector<QString> SubcategoryTagPickerSheet::headers() const {
    std::vector<QString> out;
    for (const auto& s : shown_)
        out.push_back(s.header);
    return out;
}

// An index past the last section gives an empty list, just like a section without chips.
std::vector<TagPickerChip*> SubcategoryTagPickerSheet::chips(std::size_t section) const {
    return section < shown_.size() ? shown_[section].chips : std::vector<TagPickerChip*>{};
}

// A section with chips also answers with an empty text, even though its placeholder is recorded.
QString SubcategoryTagPickerSheet::placeholder(std::size_t section) const {
    return section < shown_.size() && shown_[section].chips.empty() ? shown_[section].placeholder : QString();
}

// Hands over the full map, including entries that were never moved; the sheet stays open unless
// the callback closes it.
void SubcategoryTagPickerSheet::done() {
    if (onDone_) onDone_(homes_);
}

void SubcategoryTagPickerSheet::cancel() {
    if (onCancel_) onCancel_();
}

void SubcategoryTagPickerSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::grey(38.0 / 255));
}

} // namespace kadro
