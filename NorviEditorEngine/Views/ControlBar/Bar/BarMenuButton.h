#pragma once

#include "NorviEditorEngine/Views/ControlBar/Bar/BarControl.h"

#include <QToolButton>

#include <functional>

class QMenu;

namespace norvi::editor {

// A menu of the bar as a borderless tool button: its label in the rounded semibold 11-point face, a
// fixed width with the text at the leading edge, and one checkable item per entry; choosing an item
// calls `onChoose` with its index.
class BarMenuButton final : public QToolButton {
public:
    explicit BarMenuButton(std::function<void(std::size_t)> onChoose, QWidget* parent = nullptr);
    void apply(const BarMenu& menu);
    const BarMenu& shown() const noexcept { return shown_; }
    QMenu& items() const noexcept { return *menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(std::size_t)> onChoose_;
    QMenu* menu_;
    BarMenu shown_;
};

} // namespace norvi::editor
