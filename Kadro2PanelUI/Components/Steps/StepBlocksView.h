#pragma once
#include "Kadro2PanelUI/Components/Steps/StepBlocks.h"

#include <QWidget>

namespace kadro {

// Draws `StepBlocks`; one accessible element labelled "Step n of m".
class StepBlocksView final : public QWidget {
public:
    explicit StepBlocksView(StepBlocks blocks = {}, QWidget* parent = nullptr);

    const StepBlocks& blocks() const { return blocks_; }
    void setBlocks(StepBlocks blocks);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StepBlocks blocks_;
};

} // namespace kadro
