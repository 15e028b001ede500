#pragma once
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArrangement.h"

#include <QWidget>

#include <functional>

class QLabel;
class QMenu;
class QToolButton;

namespace kadro {

// The warning shown while the entries have several frame rates, with the normalisation menu.
class MultiAAFFrameRateBanner final : public QWidget {
public:
    MultiAAFFrameRateBanner(std::function<void(double)> onSelect, QWidget* parent = nullptr);

    void setArrangement(const MultiAAFArrangement& arrangement);
    QString message() const;
    QToolButton& menuButton() { return *button_; }
    QMenu& menu() { return *menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(double)> onSelect_;
    QLabel* message_ = nullptr;
    QToolButton* button_ = nullptr;
    QMenu* menu_ = nullptr;
};

} // namespace kadro
