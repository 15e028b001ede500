#pragma once
// The start screen's invitation to bring in AAF files: a section whose one large card runs `onPick`.
// A dashed drop zone with an icon tile on the wide screen, a small well when compact. It takes no drops
// itself: the start screen owns the drop target and the file chooser.
#include "Kadro2PanelUI/Components/Cards/PressableCard.h"
#include "Kadro2PanelUI/Components/Cards/SectionPanel.h"

#include <functional>

namespace kadro {

class ImportAAFPanel final : public SectionPanel {
public:
    explicit ImportAAFPanel(std::function<void()> onPick, QWidget* parent = nullptr);

    // The card inside the section.
    PressableCard& card() const { return *card_; }

private:
    PressableCard* card_;
};

} // namespace kadro
