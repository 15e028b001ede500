#pragma once
#include <QWidget>

#include <functional>
#include <optional>
#include <source_location>
#include <string>

namespace kadro {

// Registers `action` to run when the hosting widget above `widget` goes, each time `widget` is shown
// (the latest action under an identity wins). Without `id` the identity is the call site, so a site
// inside a list registers once. Outside a hosting widget the action goes to a registry nothing runs.
void onPanelClose(QWidget* widget, std::function<void()> action, std::optional<std::string> id = std::nullopt,
                  std::source_location site = std::source_location::current());

} // namespace kadro
