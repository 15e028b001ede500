/*
 * Builds two action cards once and afterwards only rewrites their texts, states and spacing. A new
 * session and a change of the compact flag both end in refresh(), which asks ZedizoveCards for the
 * texts again.
 */
#include "Kadro2PanelUI/Views/Start/ZedizovePanel.h"

#include "Kadro2PanelUI/Components/Cards/ActionCard.h"
#include "Kadro2PanelUI/Components/Cards/StartIsCompact.h"

#include <QVBoxLayout>

namespace kadro {

ZedizovePanel::ZedizovePanel(ZedizoveCards::Session session, std::function<void()> onUseCurrent,
                             std::function<void()> onOpenExisting, QWidget* parent)
    : SectionPanel(QStringLiteral("Zedizove Session"), QStringLiteral("Rename, reorder and recolor tracks"),
                   new QWidget, parent),
      session_(std::move(session)) {
    auto* stack = new QVBoxLayout(&content());
    stack->setContentsMargins(0, 0, 0, 0);
    // Only the symbol names are used here, and they are the same in both forms; refresh() fills in
    // the rest.
    const auto texts = ZedizoveCards::cards(session_, isCompact());
    std::array<std::function<void()>, 2> actions{std::move(onUseCurrent), std::move(onOpenExisting)};
    for (std::size_t i = 0; i < 2; ++i) {
        cards_[i] = new ActionCard(QString::fromStdString(texts[i].systemName), {}, {}, std::nullopt, std::move(actions[i]));
        stack->addWidget(cards_[i]);
    }
    stack->addStretch();
    refresh();
}

void ZedizovePanel::setSession(ZedizoveCards::Session session) {
    session_ = std::move(session);
    refresh();
}

bool ZedizovePanel::event(QEvent* event) {
    // The base class handles the event first, so refresh() runs after its work is done.
    const bool result = SectionPanel::event(event);
    if (StartIsCompact::isChange(*event)) refresh();
    return result;
}

void ZedizovePanel::refresh() {
    // The second card is created last, so once it is set the first card and the layout exist too.
    if (!cards_[1]) return; // still being built
    const bool compact = StartIsCompact::read(*this);
    const auto texts = ZedizoveCards::cards(session_, compact);
    for (std::size_t i = 0; i < 2; ++i) {
        cards_[i]->setContent(QString::fromStdString(texts[i].title), QString::fromStdString(texts[i].subtitle),
                              texts[i].isLive);
        cards_[i]->setEnabled(texts[i].isEnabled);
    }
    content().layout()->setSpacing(compact ? 8 : 10);
}

} // namespace kadro
