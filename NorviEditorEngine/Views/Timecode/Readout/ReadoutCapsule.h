#pragma once

#include <QWidget>

namespace norvi::editor {

// A capsule around content, `padding` points away on every edge, on a flat fill of the surface.
class ReadoutCapsule final : public QWidget {
public:
    ReadoutCapsule(QWidget* content, double padding, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace norvi::editor
