#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace kadro {

// One named look of a panel view, drawn to "<name>.png". `make` builds the view at the size it should be
// drawn; `settle`, when set, runs once the view is shown (focus, typing) before it is drawn.
struct RenderState {
    std::string name;
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<void(QWidget&)> settle = {};
};

} // namespace kadro
