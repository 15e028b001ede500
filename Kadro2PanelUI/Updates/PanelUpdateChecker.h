#pragma once
// Checks for a release when a view comes on screen and whenever the host becomes active. The check of
// the appearance belongs to the view: it is cancelled when the view goes.
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"

#include "KadroShared/Core/Async/TaskHandle.h"

#include <QObject>

class QWidget;

namespace kadro {

class PanelUpdateChecker final : public QObject {
public:
    // Applies the checker to `content`, which owns it.
    static PanelUpdateChecker* apply(QWidget& content, PanelUpdateStore& store);
    ~PanelUpdateChecker() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelUpdateChecker(QWidget& content, PanelUpdateStore& store);

    PanelUpdateStore& store_;
    TaskHandle appearance_;
};

} // namespace kadro
