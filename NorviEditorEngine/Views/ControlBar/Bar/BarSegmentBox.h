#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace norvi::editor {

// A segment of the bar: its controls in a row (spacing 2, padded 8 and 4) on a rounded surface of the
// foreground at 6 % with a border at 8 %.
class BarSegmentBox final : public QWidget {
public:
    explicit BarSegmentBox(QWidget* parent = nullptr);
    QHBoxLayout& row() const noexcept { return *row_; }
    template <class W> W* add(W* widget) {
        row_->addWidget(widget, 0, Qt::AlignVCenter);
        return widget;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* row_;
};

} // namespace norvi::editor
