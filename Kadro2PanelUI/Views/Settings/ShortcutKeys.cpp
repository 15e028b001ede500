/*
 * Splits a shortcut's text into alternatives and badges, and shows the result as a row of key
 * caps. The badges are joined again for display, so each alternative becomes one cap, its text
 * passed through KeySigns on the way.
 */
#include "Kadro2PanelUI/Views/Settings/ShortcutKeys.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Platform/KeySigns.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"
#include "Kadro2PanelUI/Views/Settings/ShortcutKeyCap.h"

#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace kadro {
namespace {

// The modifier sign `text` starts with, or empty.
std::string_view leadingSign(std::string_view text) {
    for (const std::string& sign : ShortcutKeys::modifierSigns())
        if (text.starts_with(sign)) return text.substr(0, sign.size());
    return {};
}

ShortcutKeys::Badges badgesOf(std::string_view alternative) {
    ShortcutKeys::Badges out;
    // Takes signs off the front until none is left. A sign is several bytes long in UTF-8, so the
    // view advances by the sign's size, not by one.
    for (auto sign = leadingSign(alternative); !sign.empty(); sign = leadingSign(alternative)) {
        out.emplace_back(sign);
        alternative.remove_prefix(sign.size());
    }
    if (!alternative.empty()) out.emplace_back(alternative);
    return out;
}

} // namespace

const std::vector<std::string>& ShortcutKeys::modifierSigns() {
    static const std::vector<std::string> signs = {"⇧", "⌘", "⌥", "⌃"};
    return signs;
}

// "⇧⌘K / F5" gives {"⇧", "⌘", "K"} and {"F5"}. The result holds at least one alternative: empty
// text gives a single one without badges.
std::vector<ShortcutKeys::Badges> ShortcutKeys::badges(std::string_view keys) {
    static constexpr std::string_view separator = " / ";
    std::vector<Badges> out;
    for (;;) {
        const auto at = keys.find(separator);
        // When no separator is left, `at` is npos and substr takes the whole rest as the last
        // alternative.
        out.push_back(badgesOf(keys.substr(0, at)));
        if (at == std::string_view::npos) return out;
        keys.remove_prefix(at + separator.size());
    }
}

ShortcutKeys::ShortcutKeys(std::vector<Badges> alternatives, QWidget* parent)
    : QWidget(parent), alternatives_(std::move(alternatives)) {
    auto* row = BoxLayouts::row(this, {}, 6);
    for (std::size_t i = 0; i < alternatives_.size(); ++i) {
        if (i > 0) {
            row->addWidget(SettingsLabel::make("/", TextStyle::callout, QFont::Normal, PanelColors::tertiaryInk()));
        }
        std::string label;
        for (const std::string& badge : alternatives_[i])
            label += badge;
        row->addWidget(new ShortcutKeyCap(QString::fromStdString(KeySigns::native(label))));
    }
}

} // namespace kadro
