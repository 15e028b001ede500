#pragma once
// Six painted cells mirroring the code step's digits, the next one outlined while the code field has
// the focus. A click anywhere on the row gives the focus back to the field.
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeModel.h"

#include <QWidget>

#include <functional>

namespace kadro {

class PanelCodeCells final : public QWidget {
public:
    PanelCodeCells(const PanelVerifyCodeModel& model, std::function<void()> onClick, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {6 * 38 + 5 * 8, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const PanelVerifyCodeModel& model_;
    std::function<void()> onClick_;
};

} // namespace kadro
