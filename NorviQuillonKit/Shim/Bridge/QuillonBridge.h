#pragma once

#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace kadro::shim {

// Finding, loading and asking the panel library. Every error text is cleared on entry and set only
// on failure. Loaded libraries stay loaded; a failed load is tried again next time.

// The panel's view for one instance from the library beside the plug-in, or null.
QWidget* QuillonBridge_MakeViewController(uint32_t instanceID, std::string* error);
QWidget* QuillonBridge_MakeViewControllerFromLibrary(const std::optional<std::string>& path, uint32_t instanceID,
                                                     std::string* error);
void* QuillonBridge_LibraryHandle(const std::optional<std::string>& path, std::string* error);
bool QuillonBridge_RegisterTaskHandlerFromLibrary(const std::optional<std::string>& path, std::string* error);
bool QuillonBridge_ConsumeTaskHandlerFactory(QuillonTaskHandlerV1Fn factory, std::string* error);
QWidget* QuillonBridge_ConsumeViewControllerFactory(QuillonCreateViewControllerV1Fn factory, uint32_t instanceID,
                                                    std::string* error);

// The panel library's path for the plug-in file at `pluginFile`: two components up, then
// Frameworks/libKadro2PanelUI.so.
std::string QuillonBridge_LibraryPathFor(const std::string& pluginFile);

// Its address names the plug-in's file to the dynamic loader.
void QuillonBridge_Anchor();

}  // namespace kadro::shim
