/*
 * Shows recent files as a strip of fixed-size cards that scrolls sideways. The constructor builds
 * the heading and an empty strip; setRecents then replaces the stored entries and their cards
 * together. A card knows its entry by index, so the list and the cards must change in step. A
 * click hands the stored entry to the callback given at construction.
 */
#include "Kadro2PanelUI/Views/Start/RecentAAFsSection.h"

#include "Kadro2PanelUI/Components/Cards/ActionCard.h"
#include "Kadro2PanelUI/Components/Cards/StartIsCompact.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <filesystem>

namespace kadro {

RecentAAFsSection::RecentAAFsSection(Open onOpen, QWidget* parent)
    : QWidget(parent), onOpen_(std::move(onOpen)), scroller_(new QScrollArea), row_(nullptr) {
    StartIsCompact::set(*this, false); // the list is shown on the wide screen only, in the roomy form
    auto* column = BoxLayouts::column(this, {}, 10);
    auto* heading = new QLabel(QStringLiteral("Recent"));
    heading->setFont(PanelFont::of(TextStyle::title3, QFont::DemiBold));
    heading->setAccessibleDescription(QStringLiteral("heading"));
    column->addWidget(heading);

    auto* strip = new QWidget;
    row_ = BoxLayouts::row(strip, {1, 2, 1, 2}, 10);
    // This stretch stays the last item, because cards are inserted before it; it takes the spare
    // width and keeps a few cards at the left.
    row_->addStretch();
    scroller_->setWidget(strip);
    // The strip fills the viewport when the cards fit, and keeps its minimum width and scrolls
    // when they do not.
    scroller_->setWidgetResizable(true);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller_->setFixedHeight(rowHeight);
    CompactScrollers::apply(*scroller_);
    ClearScrollArea::apply(*scroller_);
    column->addWidget(scroller_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::string RecentAAFsSection::subtitle(const RecentAAF& entry, Date now, const std::string& timeZone) {
    return entry.relativeDateLabel(now, timeZone) + " · " + countText(entry.trackCount, "track", "tracks");
}

void RecentAAFsSection::setRecents(std::vector<RecentAAF> recents, Date now, const std::string& timeZone) {
    // The old cards go first, since their indexes refer to the old list. Plain deletion takes them
    // out of the layout at once, so the new cards can be inserted from position 0. The loop runs
    // over a copy of the pointers, not over the shrinking layout.
    for (ActionCard* card : cards()) delete card;
    recents_ = std::move(recents);
    for (std::size_t i = 0; i < recents_.size(); ++i) {
        const RecentAAF& entry = recents_[i];
        // The title is the file name alone, "Reel 1.aaf" for "/jobs/Reel 1.aaf"; the tool tip has
        // the full path.
        const auto name = std::filesystem::path(entry.path).filename().string();
        auto* card = new ActionCard(QStringLiteral("clock"), QString::fromStdString(name),
                                    QString::fromStdString(subtitle(entry, now, timeZone)), std::nullopt,
                                    [this, i] { onOpen_(recents_[i]); });
        card->setToolTip(QString::fromStdString(entry.path));
        card->setFixedWidth(cardWidth);
        // 64 - 4 = 60, which leaves room for the strip's margins inside the fixed height of the
        // scroller.
        card->setFixedHeight(rowHeight - 4);
        row_->insertWidget(int(i), card);
    }
}

// Reads the cards back from the layout in display order. The stretch has no widget, so its cast
// gives null and it is skipped.
std::vector<ActionCard*> RecentAAFsSection::cards() const {
    std::vector<ActionCard*> out;
    for (int i = 0; i < row_->count(); ++i)
        if (auto* card = dynamic_cast<ActionCard*>(row_->itemAt(i)->widget())) out.push_back(card);
    return out;
}

} // namespace kadro
