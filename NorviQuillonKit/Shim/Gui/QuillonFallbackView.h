#pragma once

#include <string>

class QWidget;

namespace kadro::shim {

// A 900 × 600 view with one centred, selectable, wrapped label saying why the panel is missing;
// an empty text says "The panel failed to start.".
QWidget* QuillonBridge_MakeFallbackView(const std::string& text);

}  // namespace kadro::shim
