#pragma once
// Makes the editor's timeline the focus widget of its window once, as soon as it is there, so its keys
// work without a click. A refused request (the timeline disabled) is tried again at the next refresh;
// once focused, the view tries again only after it has left its window and come back.
#include <QWidget>

#include <functional>

namespace kadro {

class PanelTimelineFocusView : public QWidget {
public:
    // The timeline in the tree under `root`, or null.
    using Finder = std::function<QWidget*(QWidget* root)>;

    explicit PanelTimelineFocusView(Finder timeline, QWidget* parent = nullptr);

    bool didFocus() const { return didFocus_; }
    bool scheduled() const { return scheduled_; }

    // The owner's update: tries again unless focused or already queued.
    void refresh() { focusTimelineWhenReady(); }

protected:
    bool event(QEvent* event) override;

private:
    bool inWindow() const { return parentWidget() != nullptr; }
    void focusTimelineWhenReady();
    void focusTimeline();

    Finder timeline_;
    bool didFocus_ = false;
    bool scheduled_ = false;
};

} // namespace kadro
