#pragma once
// The key caps of one shortcut: one cap per alternative, "/" between two of them.
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class ShortcutKeys final : public QWidget {
public:
    using Badges = std::vector<std::string>;

    // Alternatives at " / "; in each, every leading modifier sign is a badge of its own and the rest,
    // when not empty, one more badge.
    static std::vector<Badges> badges(std::string_view keys);
    // "⇧", "⌘", "⌥", "⌃".
    static const std::vector<std::string>& modifierSigns();

    explicit ShortcutKeys(std::vector<Badges> alternatives, QWidget* parent = nullptr);

    const std::vector<Badges>& alternatives() const { return alternatives_; }

private:
    std::vector<Badges> alternatives_;
};

} // namespace kadro
