#pragma once
// The header's 32-point square button that switches between the original session and the classified
// one: the wand in the label colour with an accent edge while the classified session shows (or while
// hovered), dimmed with a faint edge while the original shows; the change fades over 0.12 s.
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>

namespace kadro {

class OriginalToggleButton final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    static constexpr int side = 32;

    OriginalToggleButton(bool isShowingOriginal, std::function<void()> action, QWidget* parent = nullptr);

    void setShowingOriginal(bool showing);
    bool isShowingOriginal() const { return isShowingOriginal_; }
    // Not showing the original, or hovered.
    bool isHot() const { return !isShowingOriginal_ || isHovered(); }
    // How far the look is towards the hot one, 0 ... 1.
    double hotLevel() const { return hotLevel_; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    void refreshLook();

    bool isShowingOriginal_;
    double hotFrom_ = 0, hotLevel_ = 0;
    QVariantAnimation animation_;
};

} // namespace kadro
