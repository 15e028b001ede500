#include "KadroShared/Core/Utils/AppSupportLocation.h"

#include "KadroShared/Core/Config/ProductIdentifier.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"

namespace kadro {

std::filesystem::path AppSupportLocation::directory() {
    return applicationSupportRoot() / std::string(kProductIdentifier);
}

} // namespace kadro
