#pragma once
// A row's colour as a small capsule; a click opens a pop-up with the 69 cells of the Pro Tools palette
// and "Inherit" (when allowed), "None" and "Default". A choice goes to `onPick` and closes the pop-up;
// the swatch changes only when its owner gives it the stored colour.
#include <QAbstractButton>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kadro {

class PanelPopover;

class ColorSwatchPicker final : public QAbstractButton {
public:
    using Pick = std::function<void(std::optional<std::uint32_t>)>;
    static constexpr std::uint32_t defaultColor = 0xFF13355F; // row 3, column 22

    ColorSwatchPicker(std::uint32_t argb, bool allowsInherit, Pick onPick, QWidget* parent = nullptr);
    ~ColorSwatchPicker() override;

    std::uint32_t argb() const { return argb_; }
    void setArgb(std::uint32_t argb);
    bool isPresented() const;
    PanelPopover* popover() const;
    // The palette cells of the open pop-up, in palette order, and its text buttons.
    std::vector<QAbstractButton*> cells() const;
    QAbstractButton* choiceButton(const QString& title) const;
    void present();

    QSize sizeHint() const override { return {26, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeContent();
    void choose(std::optional<std::uint32_t> value);

    std::uint32_t argb_;
    bool allowsInherit_;
    Pick onPick_;
    QPointer<PanelPopover> popover_;
};

} // namespace kadro
