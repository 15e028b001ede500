#pragma once
// A view that enlarges a narrow window once: the first time it sees its window narrower than 700
// points (not a sheet), the window becomes as wide as the visible screen allows up to 1250 points, at
// least 726 points of content high within the screen, centred on it. A window is grown at most once in
// the process's life.
#include <QWidget>

namespace kadro {

class UndockGrowingView : public QWidget {
public:
    static constexpr int narrowWidth = 700;
    static constexpr int grownWidth = 1250;
    static constexpr int grownContentHeight = 726;

    explicit UndockGrowingView(QWidget* parent = nullptr) : QWidget(parent) {}

    static constexpr int stackStep = 32;

    // The frame a window of `frame` with `contentHeight` gets on a screen whose visible area is
    // `visible`: centred, and `stacked` steps down and across for the grown windows still open, so that
    // two panels never hide each other whole; kept inside the visible area.
    static QRect grownFrame(const QRect& frame, int contentHeight, const QRect& visible, int stacked = 0);

protected:
    bool event(QEvent* event) override;

private:
    void growIfUndocked();
};

} // namespace kadro
