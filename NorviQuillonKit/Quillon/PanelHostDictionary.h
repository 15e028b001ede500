#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace quillon {

// A callable the host hands over, such as its "log" function.
using PanelHostFunction = std::function<void(const std::string&)>;
// A value of the host dictionary: a number, a text or a callable.
using PanelHostValue = std::variant<std::int64_t, double, std::string, PanelHostFunction>;
// What the host side hands over when a panel instance is created.
using PanelHostDictionary = std::map<std::string, PanelHostValue>;

} // namespace quillon
