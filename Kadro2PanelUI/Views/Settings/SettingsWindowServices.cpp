/*
 * Gives a new services value its default addresses and a factory that makes a fresh main-bound
 * device list per call; the callbacks without a default stay empty until the caller fills them.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsWindowServices.h"

#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLinks.h"

#include "KadroShared/Core/Async/MainBound.h"

namespace kadro {

SettingsWindowServices::SettingsWindowServices()
    : makeDeviceList([] { return makeMainBound<AudioOutputDeviceList>(); }),
      bugReportFormAddress(SettingsLinks::bugReportFormAddress),
      featureRequestFormAddress(SettingsLinks::featureRequestFormAddress),
      manualAddress(SettingsLinks::manualAddress) {}

} // namespace kadro
