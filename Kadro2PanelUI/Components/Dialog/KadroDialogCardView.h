#pragma once
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCard.h"

#include <QWidget>

class QVBoxLayout;

namespace kadro {

class PlateButton;

// Draws a dialog card: a dark card 260 wide with the title, the message and the button column.
class KadroDialogCardView final : public QWidget {
public:
    static constexpr int cardWidth = 260;
    static constexpr int textWidth = 216;
    static constexpr int buttonWidth = 228;
    static constexpr double cornerRadius = 28;

    explicit KadroDialogCardView(KadroDialogCard& card, QWidget* parent = nullptr);

    // The column's buttons from top to bottom.
    std::vector<PlateButton*> buttons() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One button a choice, the default drawn as such; made only when there are choices.
    QVBoxLayout* buttonColumn();

    KadroDialogCard& card_;
};

} // namespace kadro
