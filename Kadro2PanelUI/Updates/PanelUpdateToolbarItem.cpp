/*
 * Keeps a toolbar button in step with the store's available release and toggles a popover with
 * that release's card. Store changes reach refresh through the QueuedRefresh, while clicks go to
 * setShowingPopover, which also closes the popover when the release disappears or a download is
 * chosen. The flag and the card pointer describe the open popover and are reset together.
 */
#include "Kadro2PanelUI/Updates/PanelUpdateToolbarItem.h"

#include "Kadro2PanelUI/Components/Popover/PanelPopover.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Updates/PanelUpdateCard.h"

#include <QVBoxLayout>

namespace kadro {

namespace {
constexpr int cardWidth = 320;
constexpr int cardPadding = 20;
} // namespace

PanelUpdateToolbarItem::PanelUpdateToolbarItem(PanelUpdateStore& store, QString displayName,
                                               Download onDownload, QWidget* parent)
    : SymbolButton("arrow.down.circle", 15, parent), store_(store), displayName_(std::move(displayName)),
      onDownload_(std::move(onDownload)) {
    setBadge(PanelColors::accent());
    setToolTip("Update available");
    QSizePolicy policy = sizePolicy();
    // While hidden, the button gives its space back to the toolbar's layout.
    policy.setRetainSizeWhenHidden(false);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [this] { setShowingPopover(!isShowingPopover_); });
    refresh_ = std::make_unique<QueuedRefresh>(store_, this, [this] { refresh(); });
    // The queued refresh serves later changes; the state at construction has to be read directly.
    refresh();
}

PanelUpdateToolbarItem::~PanelUpdateToolbarItem() = default;

void PanelUpdateToolbarItem::refresh() {
    const auto& available = store_.available();
    setVisible(available.has_value());
    if (!available) {
        setShowingPopover(false);
        return;
    }
    setAccessibleName("Update available, " + displayName_ + " " + available->version);
}

void PanelUpdateToolbarItem::setShowingPopover(bool showing) {
    if (showing == isShowingPopover_) return;
    // Changed before the popover is touched, so a call made while it opens or closes already sees
    // the new state.
    isShowingPopover_ = showing;
    if (!showing) {
        card_ = nullptr;
        if (popover_) popover_->hide();
        return;
    }
    // A copy, so the card and its callback keep the release they were opened with if the store
    // moves on.
    const PanelUpdate update = *store_.available();
    // The popover is reused between openings, but its content is built afresh each time and so
    // shows the current release.
    if (!popover_)
        popover_ = new PanelPopover(*this, [this] {
            isShowingPopover_ = false;
            card_ = nullptr;
        });
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    layout->addWidget(card_ = new PanelUpdateCard(update, QString::fromStdString(store_.installedVersion()),
                                                  displayName_, [this, update] {
                                                      setShowingPopover(false);
                                                      if (onDownload_) onDownload_(update);
                                                  }));
    // The padding is added on both sides: 320 + 2 * 20 = 360, which leaves the card its full 320.
    holder->setFixedWidth(cardWidth + 2 * cardPadding);
    popover_->setContent(holder);
    popover_->open();
}

} // namespace kadro
