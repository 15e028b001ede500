#pragma once
#include "Kadro2PanelUI/Shell/PanelHostingWidgetBase.h"
#include "NorviQuillonKit/Quillon/PanelGraphStore.h"

#include <concepts>

namespace kadro {

// A panel type the library can show: a Panel whose root view is made without arguments, or from the
// instance's context.
template <class P>
concept HostablePanel = quillon::Panel<P> && (requires {
    { P::makeRootView() } -> std::convertible_to<QWidget*>;
} || requires(const quillon::PanelContext& context) {
    { P::makeRootView(context) } -> std::convertible_to<QWidget*>;
});

template <HostablePanel P> class PanelHostingWidget final : public PanelHostingWidgetBase {
public:
    // Holds the instance in the graph store until the widget goes.
    explicit PanelHostingWidget(quillon::PanelCallbacks callbacks)
        : PanelHostingWidgetBase(callbacks, callbacks.context(quillon::panelTaskHandlerOf<P>()),
                                 P::appearance().defaultSize, P::identity().preferencesDomain,
                                 [instance = callbacks.instanceID()] {
                                     quillon::PanelGraphStore::shared().release<P>(instance);
                                 }) {
        quillon::PanelGraphStore::shared().retain<P>(callbacks.instanceID());
        panelContext().log("panel " + P::identity().names.full() + ", instance " +
                           std::to_string(callbacks.instanceID()));
    }

private:
    QWidget* makeRootView() override {
        if constexpr (requires { P::makeRootView(panelContext()); })
            return P::makeRootView(panelContext());
        else
            return P::makeRootView();
    }
};

} // namespace kadro
