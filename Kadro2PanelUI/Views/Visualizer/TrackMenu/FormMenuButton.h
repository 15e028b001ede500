#pragma once
// The pop-up control of a form menu: an optional colour chip, the current title and an up-down chevron;
// a click opens the items, the current one checked. Reports the chosen position and changes nothing.
#include <QAbstractButton>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace kadro {

class FormMenuButton final : public QAbstractButton {
public:
    struct Look {
        QString title;                      // empty when the value matches no item
        std::optional<std::uint32_t> chip;  // ARGB; none: no chip
        std::vector<QString> items;
        std::optional<std::size_t> checked; // the item of the current value
    };

    FormMenuButton(Look look, std::function<void(std::size_t)> onPick, QWidget* parent = nullptr);

    const Look& look() const { return look_; }
    // The menu as it opens: one action per item.
    QMenu* makeMenu();
    // Chooses item `index`, as the menu would.
    void pick(std::size_t index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
    std::function<void(std::size_t)> onPick_;
};

} // namespace kadro
