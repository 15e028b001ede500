#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kadro {

// One answer of a dialog card. The label is the button's identity, unique within its dialog.
struct KadroDialogButton {
    // Steers the order and the Escape key only: a destructive button looks like a standard one.
    enum class Role { standard, destructive, cancel };

    QString label;
    Role role = Role::standard;
    bool isDefault = false;
    std::function<void()> action = [] {};

    // The first button asking to be the default, else the first that is no cancel button, else none.
    static std::optional<QString> defaultID(const std::vector<KadroDialogButton>& buttons);
};

} // namespace kadro
