#pragma once

#include "NorviEditorEngine/Views/Components/HoverTracking.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/BarControl.h"
#include "NorviEditorEngine/Views/ControlBar/Bar/BarControlStyle.h"

#include <QAbstractButton>
#include <QVariantAnimation>

namespace norvi::editor {

// One button or switch of the bar, drawn by `BarControlStyle`. A click emits `clicked`; a switch's
// state comes back through `apply` from the engine. The hover flag follows the pointer only: set on
// entering an enabled control, cleared on leaving or on entering it while disabled, so a control
// disabled under the pointer keeps its (dimmed) hover fill. A symbol that changes is replaced with a
// shrink-and-grow crossfade (at once under reduce motion); the first symbol shows at once.
class BarButton final : public HoverTracking<QAbstractButton> {
public:
    explicit BarButton(QWidget* parent = nullptr);

    void apply(const BarControl& control);
    const BarControl& control() const noexcept { return control_; }
    bool isHovering() const noexcept { return hovering_; }
    double hoverAmount() const noexcept { return hoverAmount_; }
    BarControlStyle::Surface surface() const;
    // The replace of the previous symbol by the current one, for stepping it by hand; what it shows now.
    QVariantAnimation& symbolReplaceAnimation() { return symbolReplace_; }
    BarSymbolReplace symbolReplace() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;

private:
    void setHovering(bool hovering);
    void replaceSymbol(const std::string& previous);

    BarControl control_;
    bool hovering_ = false;
    double hoverAmount_ = 0;
    QVariantAnimation hoverFade_;
    QString leavingSymbol_;
    double replaceProgress_ = 1;
    QVariantAnimation symbolReplace_;
};

} // namespace norvi::editor
