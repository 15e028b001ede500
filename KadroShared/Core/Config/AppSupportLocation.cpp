/*
 * Derives the folder by appending the product identifier to the application-support root, keeping
 * nothing between calls.
 */
#include "KadroShared/Core/Config/AppSupportLocation.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/ProductIdentifier.h"

namespace kadro {

std::filesystem::path AppSupportLocation::directory() {
    return applicationSupportRoot() / std::string(kProductIdentifier);
}

} // namespace kadro
