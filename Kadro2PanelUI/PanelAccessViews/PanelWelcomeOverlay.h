#pragma once
// The first-run welcome over the whole panel: a dimmed translucent cover with the app icon, a title, a
// line of text and Start (also Return). Clicks anywhere else end on the cover.
#include <QWidget>

#include <functional>

namespace kadro {

class PlateButton;

class PanelWelcomeOverlay final : public QWidget {
public:
    static constexpr const char* title = "Welcome to Kadro";
    static constexpr const char* text = "Learn how Kadro works in a few minutes.";

    // Covers `panel` (its child) and follows its size.
    PanelWelcomeOverlay(QWidget& panel, std::function<void()> onStart);

    PlateButton* startButton() const { return start_; }
    // The content's entrance: 0 at the start, 1 once shown (drawn at once under Reduce Motion).
    double entrance() const { return entrance_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setEntrance(double value);

    std::function<void()> onStart_;
    QWidget* content_;
    PlateButton* start_;
    double entrance_ = 0;
};

} // namespace kadro
