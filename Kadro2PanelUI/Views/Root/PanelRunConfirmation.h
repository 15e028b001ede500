#pragma once
// The compact sheet before a run: the title, the lines of what will happen, the confirming button
// (Return; disabled when the run cannot be confirmed) and "Keep Editing" (Escape). 260 points wide,
// dark, on opaque grey 18/255. Holds no state.
#include "Kadro2PanelUI/Core/Services/Splitter/RunConfirmation.h"

#include <QWidget>

#include <functional>

namespace kadro {

class PlateButton;

class PanelRunConfirmation final : public QWidget {
public:
    static constexpr int cardWidth = 260;
    static constexpr const char* keepEditing = "Keep Editing";

    PanelRunConfirmation(RunConfirmation confirmation, std::function<void()> onConfirm,
                         std::function<void()> onCancel, QWidget* parent = nullptr);
    // The card at its content's height, centred over `sheet`, shown and focused.
    static PanelRunConfirmation* presentOver(QWidget& sheet, RunConfirmation confirmation,
                                             std::function<void()> onConfirm, std::function<void()> onCancel);

    PlateButton* confirmButton() const { return confirm_; }
    PlateButton* cancelButton() const { return cancel_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onConfirm_;
    std::function<void()> onCancel_;
    PlateButton* confirm_;
    PlateButton* cancel_;
};

} // namespace kadro
