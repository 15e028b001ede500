#pragma once
#include "Kadro2PanelUI/Components/Layout/FlowArrangement.h"

#include <QLayout>

#include <vector>

namespace kadro {

// A layout that flows its widgets like words in a paragraph (see FlowArrangement). Each child is
// measured at its size hint, once per pass; nothing is kept between passes.
class FlowLayout final : public QLayout {
public:
    explicit FlowLayout(FlowArrangement arrangement, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    // Without a width, every child on one line.
    QSize sizeHint() const override;
    // As narrow as the widest child: narrower offers wrap the rest onto further lines.
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    std::vector<QSizeF> measured() const;
    QMargins margins() const { return contentsMargins(); }

    FlowArrangement arrangement_;
    std::vector<QLayoutItem*> items_;
};

} // namespace kadro
