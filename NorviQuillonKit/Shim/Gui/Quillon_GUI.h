#pragma once

#include "NorviQuillonKit/Shim/Bridge/QuillonBridge.h"
#include "NorviQuillonKit/Shim/Host/HostEffectGUI.h"

#include <QPointer>
#include <QWidget>

namespace kadro::shim {

// The effect's GUI: fills the host's container with the panel's view, or with the fallback view
// saying why there is none.
class Quillon_GUI : public HostEffectGUI {
public:
    static constexpr float kViewWidth = 342, kViewHeight = 765, kMinimumViewHeight = 600;

    // Makes the panel's view for an instance, or null with the reason.
    using ViewMaker = QWidget* (*)(uint32_t instanceID, std::string* error);

    explicit Quillon_GUI(ViewMaker makeView = QuillonBridge_MakeViewController) : makeView_(makeView) {}
    // Creation procedure 1; null (logged) when the object cannot be made.
    static void* Create();
    ~Quillon_GUI() override;

    HostResult GetViewSize(HostPoint* size) const override;
    HostResult GetMinimumViewSize(HostPoint* size) const override;
    void CreateViewContents() override {}

    QWidget* view() const { return controller_; }

protected:
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

private:
    uint32_t instanceID() const;
    QWidget* startPanel(std::string& error);
    void attach(QWidget* view);
    void logContainer() const;

    ViewMaker makeView_;
    QWidget* container_ = nullptr;
    QPointer<QWidget> controller_;
};

}  // namespace kadro::shim
