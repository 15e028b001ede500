#pragma once
// Replays the welcome tour: one row with "Replay…", which runs the action it is given.
#include "Kadro2PanelUI/Views/Settings/SettingsPane.h"

#include <functional>

class QAbstractButton;

namespace kadro {

class OnboardingPage final : public SettingsPane {
public:
    explicit OnboardingPage(std::function<void()> onReplay, QWidget* parent = nullptr);

    QAbstractButton* replay() const { return replay_; }

private:
    QAbstractButton* replay_;
};

} // namespace kadro
