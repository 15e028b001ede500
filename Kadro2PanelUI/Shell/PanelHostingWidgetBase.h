#pragma once
#include "NorviQuillonKit/Quillon/PanelCallbacks.h"
#include "NorviQuillonKit/Quillon/PanelCloseRegistry.h"
#include "NorviQuillonKit/QuillonIdentity/PanelSize.h"

#include <QWidget>

#include <functional>
#include <memory>

class QSettings;

namespace kadro {

// The widget handed to the host for one panel instance: it shows the panel's root view, gives every
// widget inside it the instance's context and close registry, and holds the instance's graph while it
// exists. Created and destroyed on the main thread; from elsewhere the owner uses deleteLater().
class PanelHostingWidgetBase : public QWidget {
public:
    ~PanelHostingWidgetBase() override;

    const quillon::PanelCallbacks& callbacks() const { return callbacks_; }
    const quillon::PanelContext& panelContext() const { return context_; }
    const std::shared_ptr<quillon::PanelCloseRegistry>& closing() const { return closing_; }
    // The panel's own preferences, "<preferencesDomain>.defaults.json" in the product folder; made anew
    // at each call.
    std::unique_ptr<QSettings> appDefaults() const;
    // Builds the root view when the host first asks for it.
    QWidget* rootView();

    // What a widget finds through the hosting widget above it; outside one, the unavailable context and
    // the process's default registry.
    static const PanelHostingWidgetBase* hostOf(const QWidget* widget);
    static const quillon::PanelContext& contextOf(const QWidget* widget);
    static std::shared_ptr<quillon::PanelCloseRegistry> closingOf(const QWidget* widget);

protected:
    PanelHostingWidgetBase(quillon::PanelCallbacks callbacks, quillon::PanelContext context,
                           quillon::PanelSize defaultSize, std::string preferencesDomain,
                           std::function<void()> releaseGraph);
    virtual QWidget* makeRootView() = 0;
    void showEvent(QShowEvent* event) override;

private:
    quillon::PanelCallbacks callbacks_;
    quillon::PanelContext context_;
    std::shared_ptr<quillon::PanelCloseRegistry> closing_;
    std::string preferencesDomain_;
    std::function<void()> releaseGraph_;
    QWidget* root_ = nullptr;
};

} // namespace kadro
