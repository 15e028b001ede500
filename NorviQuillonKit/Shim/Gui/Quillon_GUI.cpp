/*
 * Manages the panel's widget inside the host's container. CreateViewContainer has startPanel find
 * the container and make the view, then attach puts it in the container's layout and logContainer
 * records the sizes. If the panel fails once the container is known, a fallback view takes its
 * place. container_ and controller_ hold the state between creation and DeleteViewContainer, which
 * destroys the view and clears both.
 */
#include "NorviQuillonKit/Shim/Gui/Quillon_GUI.h"

#include "NorviQuillonKit/Shim/Bridge/QuillonBridge.h"
#include "NorviQuillonKit/Shim/Gui/QuillonFallbackView.h"
#include "NorviQuillonKit/Shim/Log/ShimLog.h"

#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <new>

namespace kadro::shim {

namespace {
constexpr const char* kRaisedText = "The panel raised an exception while starting. The system log carries the reason.";

HostResult writeSize(HostPoint* size, float width, float height) {
    if (!size) return kHostErrorNullArgument;
    size->horz = width;
    size->vert = height;
    return kHostSuccess;
}
}  // namespace

void* Quillon_GUI::Create() {
    try {
        return static_cast<HostEffectGUI*>(new Quillon_GUI);
    } catch (...) {
        guiLog().error("the panel GUI could not be allocated");
        return nullptr;
    }
}

Quillon_GUI::~Quillon_GUI() {
    try {
        // Called here because virtual calls still reach this class's overrides, which they no
        // longer do in the base destructor. An exception leaving a destructor would end the
        // process, hence the handlers.
        SetViewContainer(nullptr);
    } catch (...) {
        guiLog().error("the panel GUI teardown raised; the view container may be stale");
    }
}

HostResult Quillon_GUI::GetViewSize(HostPoint* size) const { return writeSize(size, kViewWidth, kViewHeight); }

HostResult Quillon_GUI::GetMinimumViewSize(HostPoint* size) const {
    return writeSize(size, kViewWidth, kMinimumViewHeight);
}

uint32_t Quillon_GUI::instanceID() const {
    uint32_t id = kHostUndefinedInstanceID;
    // Without a controller the undefined ID is returned. It is written again after a failed call,
    // since that call may have changed id.
    if (HostEffectController* controller = GetController())
        if (controller->GetInstanceID(&id) != kHostSuccess) id = kHostUndefinedInstanceID;
    return id;
}

QWidget* Quillon_GUI::startPanel(std::string& error) {
    HostViewContainer* container = GetViewContainer();
    if (container->GetType() != kHostViewContainerTypeWidget) {
        guiLog().error("unsupported container type: {}", container->GetType());
        return nullptr;
    }
    // Stored before makeView_ runs, because the handlers in CreateViewContainer test container_ to
    // decide whether a fallback view has somewhere to go.
    container_ = static_cast<QWidget*>(container->GetPtr());
    if (!container_) return nullptr;
    QWidget* view = makeView_(instanceID(), &error);
    // A null view turns the error text into the fallback's label; an empty text gives the
    // fallback's default sentence.
    return view ? view : QuillonBridge_MakeFallbackView(error);
}

void Quillon_GUI::CreateViewContainer() {
    std::string error;
    QWidget* view = nullptr;
    try {
        view = startPanel(error);
    } catch (const std::exception& e) {
        guiLog().error("the panel raised {} while starting: {}", typeid(e).name(), e.what());
        view = container_ ? QuillonBridge_MakeFallbackView(kRaisedText) : nullptr;
    } catch (...) {
        guiLog().error("the panel raised, while starting, an exception that is not a standard exception");
        view = container_ ? QuillonBridge_MakeFallbackView(kRaisedText) : nullptr;
    }
    if (!view) return;
    attach(view);
    logContainer();
}

void Quillon_GUI::attach(QWidget* view) {
    try {
        // The container's layout makes the view follow its size.
        QLayout* layout = container_->layout();
        if (!layout) {
            layout = new QVBoxLayout(container_);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(view);
        view->show();
        // Set last, so controller_ records only a view that was fully attached. If an earlier step
        // raises, the view is deleted here and controller_ keeps its former value.
        controller_ = view;
    } catch (const std::exception& e) {
        guiLog().error("attaching the panel view raised {}: {}; the tab is empty", typeid(e).name(), e.what());
        delete view;
    } catch (...) {
        guiLog().error("attaching the panel view raised an exception that is not a standard exception; the tab is empty");
        delete view;
    }
}

void Quillon_GUI::logContainer() const {
    try {
        const QWidget* window = container_->window();
        guiLog().info("panel view container: bounds={}x{} window={} declared={:.0f}x{:.0f} min={:.0f}x{:.0f}",
                      container_->width(), container_->height(),
                      window && window != container_ ? window->metaObject()->className() : "none", kViewWidth,
                      kViewHeight, kViewWidth, kMinimumViewHeight);
    } catch (...) {
        guiLog().error("measuring the panel view container raised; the panel itself is attached");
    }
}

void Quillon_GUI::DeleteViewContainer() {
    QWidget* view = controller_;
    // Cleared before the delete, so a call that re-enters during teardown finds null and does not
    // delete the view twice. A repeated call is likewise a no-op.
    controller_ = nullptr;
    try {
        delete view;
    } catch (const std::exception& e) {
        guiLog().error("tearing the panel view down raised {}: {}", typeid(e).name(), e.what());
    } catch (...) {
        guiLog().error("tearing the panel view down raised an exception that is not a standard exception");
    }
    container_ = nullptr;
}

}  // namespace kadro::shim
