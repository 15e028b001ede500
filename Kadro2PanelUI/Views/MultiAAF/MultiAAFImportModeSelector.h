#pragma once
#include "KadroShared/Models/MultiAAF/MultiAAFImportMode.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace kadro {

class ModeSwitch;

// "IMPORT MODE" with the consolidated / preserved switch, and the help text of the current mode.
class MultiAAFImportModeSelector final : public QWidget {
public:
    MultiAAFImportModeSelector(std::function<MultiAAFImportMode()> mode, std::function<void(MultiAAFImportMode)> onSelect,
                               QWidget* parent = nullptr);
    ~MultiAAFImportModeSelector() override;

    ModeSwitch& modeSwitch() { return *switch_; }
    QString helpText() const;
    // Shows the current mode again.
    void refresh();

private:
    std::function<MultiAAFImportMode()> mode_;
    std::unique_ptr<ModeSwitch> switch_;
    QWidget* switchView_ = nullptr; // goes before the switch it observes
    QLabel* help_ = nullptr;
};

} // namespace kadro
