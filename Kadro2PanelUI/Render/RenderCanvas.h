#pragma once
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace kadro {

// A panel-coloured sheet that shows views one below the other, each after a small caption, so one PNG
// can compare the variants of a component.
// Keeps `object` alive as long as `owner`: models of the views a state draws. Released after the
// owner's child widgets, which may still tell their models goodbye.
template <class T> T& keepWith(QObject& owner, std::shared_ptr<T> object) {
    QObject::connect(&owner, &QObject::destroyed, [object] {});
    return *object;
}

class RenderCanvas {
public:
    explicit RenderCanvas(int width = 0);

    // Adds `view` (taken over) under `caption`; an empty caption adds the view alone.
    RenderCanvas& add(const QString& caption, QWidget* view);
    std::unique_ptr<QWidget> take();
    // The sheet itself, to own the models of the views shown.
    QWidget& sheet() { return *sheet_; }

private:
    std::unique_ptr<QWidget> sheet_;
};

} // namespace kadro
