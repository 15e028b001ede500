#pragma once
// A settings row with a menu button over a fixed list of choices: the face shows the current choice's
// title; choosing an item (also the current one) reports its value; the owner shows it with `setValue`.
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRowFrame.h"

#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QMenu;

namespace kadro {

class SettingsDropdownRow final : public SettingsRowFrame {
public:
    using Options = std::vector<std::pair<int, QString>>;

    SettingsDropdownRow(const QString& label, std::optional<QString> hint, int value, Options options, bool isEnabled,
                        std::function<void(int)> onSelect, QWidget* parent = nullptr);

    // The title of the first choice of `value`, or empty when none has it.
    static QString title(int value, const Options& options);

    int value() const { return value_; }
    void setValue(int value);
    QAbstractButton* face() const { return face_; }
    // The title as the face draws it at its width: cut short only when the row has no room for it.
    QString shownTitle() const;
    // A new menu of the choices, the current ones checked; choosing an item reports its value.
    QMenu* menu(QWidget* parent);

private:
    void openMenu();

    int value_;
    Options options_;
    std::function<void(int)> onSelect_;
    QAbstractButton* face_;
};

} // namespace kadro
