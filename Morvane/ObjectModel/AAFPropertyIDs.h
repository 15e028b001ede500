#pragma once
#include <cstdint>

// Property ids of the published AAF object model that the library reads or patches.
namespace morvane::pid {

using PropertyID = std::uint16_t;

// Root and header
inline constexpr PropertyID rootHeader = 0x0002;
inline constexpr PropertyID headerContent = 0x3B03;
inline constexpr PropertyID headerVersion = 0x3B05;
inline constexpr PropertyID headerIdentificationList = 0x3B06;
inline constexpr PropertyID headerLastModified = 0x3B07;
inline constexpr PropertyID identificationProductName = 0x3C02;
inline constexpr PropertyID identificationProductVersionString = 0x3C04;

// Content storage and essence data
inline constexpr PropertyID contentStorageMobs = 0x1901;
inline constexpr PropertyID contentStorageEssenceData = 0x1902;
inline constexpr PropertyID essenceDataMobID = 0x2701;

// Mobs and slots
inline constexpr PropertyID mobMobID = 0x4401;
inline constexpr PropertyID mobSlots = 0x4403;
inline constexpr PropertyID mobCreationTime = 0x4405;
inline constexpr PropertyID sourceMobEssenceDescription = 0x4701;
inline constexpr PropertyID mobSlotSlotID = 0x4801;
inline constexpr PropertyID mobSlotSlotName = 0x4802;
inline constexpr PropertyID mobSlotSegment = 0x4803;
inline constexpr PropertyID mobSlotPhysicalTrackNumber = 0x4804;
inline constexpr PropertyID timelineMobSlotEditRate = 0x4B01;
inline constexpr PropertyID timelineMobSlotOrigin = 0x4B02;

// Components
inline constexpr PropertyID componentDataDefinition = 0x0201;
inline constexpr PropertyID componentLength = 0x0202;
inline constexpr PropertyID operationGroupOperation = 0x0B01;
inline constexpr PropertyID operationGroupInputSegments = 0x0B02;
inline constexpr PropertyID nestedScopeSlots = 0x0C01;
inline constexpr PropertyID selectorSelected = 0x0F01;
inline constexpr PropertyID selectorAlternates = 0x0F02;
inline constexpr PropertyID sequenceComponents = 0x1001;
inline constexpr PropertyID sourceReferenceSourceID = 0x1101;
inline constexpr PropertyID sourceReferenceSourceMobSlotID = 0x1102;
inline constexpr PropertyID sourceClipStartTime = 0x1201;
inline constexpr PropertyID operationIdentifier = 0x1301;
inline constexpr PropertyID timecodeStart = 0x1501;
inline constexpr PropertyID timecodeFPS = 0x1502;
inline constexpr PropertyID transitionOperationGroup = 0x1801;

} // namespace morvane::pid
