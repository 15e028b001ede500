#pragma once

#include "NorviQuillonKit/Shim/Host/HostEffectController.h"
#include "NorviQuillonKit/Shim/Host/HostViewContainer.h"

namespace kadro::shim {

// A view size in host points, vertical first.
struct HostPoint {
    float vert = 0;
    float horz = 0;
};

// The effect's GUI as the host drives it: it gives a view container and takes it away again.
class HostEffectGUI {
public:
    virtual ~HostEffectGUI() = default;

    void Initialize(HostEffectController* controller) { controller_ = controller; }
    // A container creates the view in it; null (or a new container) deletes the current one first.
    // Inline: the host calls it across the plug-in's boundary.
    void SetViewContainer(HostViewContainer* container) {
        if (container_) {
            DeleteViewContainer();
            container_ = nullptr;
        }
        container_ = container;
        if (container_) CreateViewContainer();
    }

    virtual HostResult GetViewSize(HostPoint* size) const = 0;
    virtual HostResult GetMinimumViewSize(HostPoint* size) const = 0;
    virtual void CreateViewContents() = 0;

protected:
    virtual void CreateViewContainer() = 0;
    virtual void DeleteViewContainer() = 0;
    HostViewContainer* GetViewContainer() const { return container_; }
    HostEffectController* GetController() const { return controller_; }

private:
    HostEffectController* controller_ = nullptr;
    HostViewContainer* container_ = nullptr;
};

}  // namespace kadro::shim
