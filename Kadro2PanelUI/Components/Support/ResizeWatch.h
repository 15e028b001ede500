#pragma once
// Follows the resizes of a widget the caller does not own: after each one it runs the given step. The
// watch lives as long as its owner.
#include <QObject>
#include <QWidget>

#include <functional>

namespace kadro {

class ResizeWatch final : public QObject {
public:
    static void follow(QWidget& watched, QObject& owner, std::function<void()> onResize);
    // Places `layer` over the whole of `under` now and after each resize of `under`.
    static void cover(QWidget& layer, QWidget& under);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ResizeWatch(QObject& owner, std::function<void()> onResize);

    std::function<void()> onResize_;
};

} // namespace kadro
