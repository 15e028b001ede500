#pragma once
#include "Kadro2PanelUI/Platform/PanelMainThread.h"
#include "Kadro2PanelUI/Shell/PanelHostingWidget.h"
#include "NorviQuillonKit/Quillon/PanelBundleContext.h"
#include "NorviQuillonKit/Quillon/PanelTaskAdapterState.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"
#include "NorviQuillonKit/Quillon/QuillonCText.h"
#include "NorviQuillonKit/Quillon/QuillonTaskAdapter.h"
#include "NorviQuillonKit/QuillonIdentity/PanelBuildManifest.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

// What the panel library's three C exports do, for any panel type: each export forwards to one of
// these with the application's panel type. Every one refuses to run off the main thread.
class QuillonExportRuntime {
public:
    static constexpr std::string_view manifestExport = "QuillonCopyManifestV1";
    static constexpr std::string_view viewControllerExport = "QuillonCreateViewControllerV1";
    static constexpr std::string_view taskHandlerExport = "QuillonTaskHandlerV1";

    // The manifest JSON (sorted keys, "/" written "\/"), or null with the error text.
    template <HostablePanel P> static char* copyManifest(char** error) {
        if (!enter(manifestExport, error)) return nullptr;
        std::string json;
        try {
            json = escapedSlashes(quillon::PanelBuildManifest::of<P>().exportedJSON());
        } catch (const std::exception& e) {
            quillon::QuillonCText::put(error,
                                       std::string("The panel declaration cannot be exported: ") + e.what());
            return nullptr;
        }
        adoptBundleContext<P>();
        return quillon::QuillonCText::copy(json);
    }

    // A new hosting widget (QWidget*) for the instance, owned by the caller.
    template <HostablePanel P> static void* createViewController(std::uint32_t instanceID, char** error) {
        if (!enter(viewControllerExport, error)) return nullptr;
        adoptBundleContext<P>();
        const quillon::PanelCallbacks callbacks({{"instanceID", static_cast<std::int64_t>(instanceID)}});
        QWidget* widget = new PanelHostingWidget<P>(callbacks);
        return widget;
    }

    // The process's task contract with P's handler installed; null without a handler or for a
    // contract version other than 1.
    template <HostablePanel P>
    static const QuillonTaskHandlerContractV1* taskHandler(std::uint32_t contractVersion, char** error) {
        if (!enter(taskHandlerExport, error)) return nullptr;
        if (contractVersion != QUILLON_TASK_CONTRACT_VERSION) {
            refuseContractVersion(contractVersion, error);
            return nullptr;
        }
        adoptBundleContext<P>();
        auto handler = quillon::panelTaskHandlerOf<P>();
        if (!handler) return nullptr;
        quillon::PanelTaskAdapterState::shared().setHandler(std::move(handler));
        return quillon::QuillonTaskAdapter::sharedContract();
    }

    // Writes the refusal text for an export called off the main thread.
    static void refuseOffMainThread(std::string_view exportName, char** error);
    // The loaded image that holds `address`.
    static std::optional<std::filesystem::path> imageURL(const void* address);
    template <HostablePanel P> static std::optional<std::filesystem::path> imageURL() {
        const auto identity = &P::identity; // compiled into the panel type's own library
        const void* address = nullptr;
        std::memcpy(&address, &identity, sizeof address);
        return imageURL(address);
    }
    // Records where P's library lies; a location recorded earlier stays when none is found.
    template <HostablePanel P> static void adoptBundleContext() {
        if (auto image = imageURL<P>()) quillon::PanelBundleContext::adopt(std::move(*image));
    }

private:
    // Clears the slot, then applies the main-thread rule.
    static bool enter(std::string_view exportName, char** error);
    static void refuseContractVersion(std::uint32_t requested, char** error);
    static std::string escapedSlashes(const std::string& json);
};

} // namespace kadro
