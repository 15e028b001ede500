#pragma once
// The buttons of a track dialog at the trailing edge: Cancel (also Escape) and the primary button, which
// is only dimmed when not enabled: it acts whatever its look, and each dialog guards its own action.
#include <QWidget>

#include <functional>

namespace kadro {

class ChromeButton;
class PlateButton;

class DialogButtons final : public QWidget {
public:
    DialogButtons(const QString& primary, bool isEnabled, std::function<void()> onPrimary,
                  std::function<void()> onCancel, QWidget* parent = nullptr);

    void setEnabledLook(bool isEnabled);
    bool hasEnabledLook() const { return isEnabled_; }
    ChromeButton& cancelButton() const { return *cancel_; }
    PlateButton& primaryButton() const { return *primary_; }

private:
    bool isEnabled_;
    ChromeButton* cancel_;
    PlateButton* primary_;
};

} // namespace kadro
