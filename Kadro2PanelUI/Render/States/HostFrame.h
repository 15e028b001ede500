#pragma once
#include <QWidget>

#include <memory>

namespace kadro {

// A window shaped like the host stand-in's: title row, tool bar, and `panel` (taken over) at 342 x 765.
std::unique_ptr<QWidget> hostFrame(QWidget* panel);

} // namespace kadro
