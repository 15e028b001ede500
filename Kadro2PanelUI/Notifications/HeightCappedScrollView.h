#pragma once
// A vertical scroll area as tall as its content up to `maxHeight` (at least 1 point); it scrolls, with
// a scroll bar, only beyond that.
#include <QScrollArea>

namespace kadro {

class HeightCappedScrollView final : public QScrollArea {
public:
    HeightCappedScrollView(double maxHeight, QWidget* content, QWidget* parent = nullptr);

    double contentHeight() const { return contentHeight_; }
    bool scrolls() const { return contentHeight_ > maxHeight_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void measure();

    double maxHeight_;
    double contentHeight_ = 0;
};

} // namespace kadro
