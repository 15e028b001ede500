#pragma once
// The bottom bar of a step screen: the step blocks centred on it, a hairline along its top edge and a
// row for its buttons (add a stretch first to push them to the trailing end). Where the buttons reach
// the middle, the blocks stand just before them.
#include "Kadro2PanelUI/Components/Steps/StepBlocks.h"

#include <QWidget>

class QHBoxLayout;

namespace kadro {

class HairlineRule;
class StepBlocksView;

class StepBar final : public QWidget {
public:
    StepBar(StepBlocks blocks, QMargins margins, QColor hairline, QWidget* parent = nullptr);

    QHBoxLayout* buttons() const { return buttons_; }
    StepBlocksView* steps() const { return steps_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The leading edge of the leftmost shown button; the bar's width without one.
    int buttonsLeft() const;

    QHBoxLayout* buttons_;
    StepBlocksView* steps_;
    HairlineRule* hairline_;
};

} // namespace kadro
