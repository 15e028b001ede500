#pragma once
#include <QWidget>

namespace kadro {

// The column titles of the arrangement list, aligned with its rows.
class MultiAAFListHeader final : public QWidget {
public:
    static constexpr int titleHeight = 14;
    static constexpr int insetTop = 16, insetSide = 20, insetBottom = 14;

    explicit MultiAAFListHeader(QWidget* parent = nullptr);

    // Where each titled column lies in the widget.
    QRectF columnRect(int column) const;
    QSize sizeHint() const override { return {600, insetTop + titleHeight + insetBottom}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kadro
