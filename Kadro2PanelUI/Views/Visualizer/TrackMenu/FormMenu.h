#pragma once
// A form menu over values of one type: the options in menu order, an optional colour per value, and the
// choice reported through `onPick`; the caller stores it and builds the menu anew.
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormMenuButton.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kadro {

template <class T> struct FormMenu {
    using Options = std::vector<std::pair<T, std::string>>;

    static FormMenuButton* make(const T& value, const Options& options,
                                std::function<std::uint32_t(const T&)> swatch, std::function<void(T)> onPick,
                                QWidget* parent = nullptr) {
        FormMenuButton::Look look;
        for (std::size_t i = 0; i < options.size(); ++i) {
            look.items.push_back(QString::fromStdString(options[i].second));
            if (!look.checked && options[i].first == value) {
                look.checked = i;
                look.title = look.items.back();
            }
        }
        if (swatch) look.chip = swatch(value);
        return new FormMenuButton(std::move(look),
                                  [options, onPick = std::move(onPick)](std::size_t i) { onPick(options[i].first); },
                                  parent);
    }
};

} // namespace kadro
