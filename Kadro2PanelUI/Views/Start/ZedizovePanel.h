#pragma once
// The start screen's card for reorganising a Pro Tools session: use the open session (disabled while
// none is open) or open a session file. Holds no state; the two actions are the caller's.
#include "Kadro2PanelUI/Components/Cards/SectionPanel.h"
#include "Kadro2PanelUI/Views/Start/ZedizoveCards.h"

#include <functional>

namespace kadro {

class ActionCard;

class ZedizovePanel final : public SectionPanel {
public:
    ZedizovePanel(ZedizoveCards::Session session, std::function<void()> onUseCurrent,
                  std::function<void()> onOpenExisting, QWidget* parent = nullptr);

    void setSession(ZedizoveCards::Session session);
    ActionCard& useCurrentCard() const { return *cards_[0]; }
    ActionCard& openExistingCard() const { return *cards_[1]; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    ZedizoveCards::Session session_;
    std::array<ActionCard*, 2> cards_{};
};

} // namespace kadro
