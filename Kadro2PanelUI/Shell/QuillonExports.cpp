// The panel library's three exports under their plain names; each hands over to the export runtime
// with the application's panel.
#include "Kadro2PanelUI/Shell/Kadro2Panel.h"
#include "Kadro2PanelUI/Shell/QuillonExportRuntime.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"

extern "C" {

__attribute__((visibility("default"))) char* QuillonCopyManifestV1(char** error) {
    return kadro::QuillonExportRuntime::copyManifest<kadro::Kadro2Panel>(error);
}

__attribute__((visibility("default"))) void* QuillonCreateViewControllerV1(std::uint32_t instanceID, char** error) {
    return kadro::QuillonExportRuntime::createViewController<kadro::Kadro2Panel>(instanceID, error);
}

__attribute__((visibility("default"))) const QuillonTaskHandlerContractV1*
QuillonTaskHandlerV1(std::uint32_t contractVersion, char** error) {
    return kadro::QuillonExportRuntime::taskHandler<kadro::Kadro2Panel>(contractVersion, error);
}

} // extern "C"
