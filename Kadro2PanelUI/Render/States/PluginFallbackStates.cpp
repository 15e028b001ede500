// The plug-in's fallback in the host's window, as its GUI attaches it when the panel cannot start: the
// panel library missing from the bundle, and a library that exports no panel factory.
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Render/States/HostFrame.h"

#include "NorviQuillonKit/Shim/Bridge/QuillonBridge.h"
#include "NorviQuillonKit/Shim/Gui/Quillon_GUI.h"

namespace kadro {
namespace plugin_fallback_states {

using namespace kadro::shim;

class WidgetContainer : public HostViewContainer {
public:
    explicit WidgetContainer(QWidget* widget) : widget_(widget) {}
    int32_t GetType() override { return kHostViewContainerTypeWidget; }
    void* GetPtr() override { return widget_; }

private:
    QWidget* widget_;
};

// The plug-in's GUI and the container it fills; the GUI goes first, taking its view away.
struct AttachedGUI {
    std::unique_ptr<WidgetContainer> container;
    std::unique_ptr<Quillon_GUI> gui;
    ~AttachedGUI() { gui.reset(); }
};

QWidget* missingLibrary(uint32_t instanceID, std::string* error) {
    return QuillonBridge_MakeViewControllerFromLibrary(
        std::string("/opt/kadro/Plug-Ins/Kadro2Panel.aaxplugin/Contents/Frameworks/"
                    "libKadro2PanelUI.so"),
        instanceID, error);
}

// A library every system has, loaded for real, that exports no panel factory.
QWidget* missingFactory(uint32_t instanceID, std::string* error) {
    return QuillonBridge_MakeViewControllerFromLibrary(std::string("libm.so.6"), instanceID, error);
}

std::unique_ptr<QWidget> fallback(Quillon_GUI::ViewMaker maker) {
    auto* container = new QWidget;
    auto window = hostFrame(container);
    auto attached = std::make_shared<AttachedGUI>();
    attached->container = std::make_unique<WidgetContainer>(container);
    attached->gui = std::make_unique<Quillon_GUI>(maker);
    attached->gui->SetViewContainer(attached->container.get());
    keepWith(*container, attached);
    return window;
}

RenderStateGroup group{
    {"plugin-fallback-missing-library", [] { return fallback(missingLibrary); }},
    {"plugin-fallback-missing-factory", [] { return fallback(missingFactory); }},
};

} // namespace plugin_fallback_states
} // namespace kadro
