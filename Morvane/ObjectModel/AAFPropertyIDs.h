#pragma once
#include <cstdint>

// Property ids of the published AAF object model that the library reads or patches.
namespace morvane::pid {

using PropertyID = std::uint16_t;

// Root, meta dictionary and header
inline constexpr PropertyID rootMetaDictionary = 0x0001;
inline constexpr PropertyID rootHeader = 0x0002;
inline constexpr PropertyID metaDictionaryClassDefinitions = 0x0003;
inline constexpr PropertyID metaDictionaryTypeDefinitions = 0x0004;
inline constexpr PropertyID metaDefinitionIdentification = 0x0005;
inline constexpr PropertyID metaDefinitionName = 0x0006;
inline constexpr PropertyID propertyDefinitionLocalIdentification = 0x000D;
inline constexpr PropertyID headerByteOrder = 0x3B01;
inline constexpr PropertyID headerLastModified = 0x3B02;
inline constexpr PropertyID headerContent = 0x3B03;
inline constexpr PropertyID headerDictionary = 0x3B04;
inline constexpr PropertyID headerVersion = 0x3B05;
inline constexpr PropertyID headerIdentificationList = 0x3B06;
inline constexpr PropertyID headerObjectModelVersion = 0x3B07;
inline constexpr PropertyID identificationProductName = 0x3C02;
inline constexpr PropertyID identificationProductVersionString = 0x3C04;

// Dictionary and definitions
inline constexpr PropertyID dictionaryOperationDefinitions = 0x2603;
inline constexpr PropertyID dictionaryParameterDefinitions = 0x2604;
inline constexpr PropertyID dictionaryInterpolationDefinitions = 0x2609;
inline constexpr PropertyID definitionObjectIdentification = 0x1B01;
inline constexpr PropertyID definitionObjectName = 0x1B02;

// Content storage and essence data
inline constexpr PropertyID contentStorageMobs = 0x1901;
inline constexpr PropertyID contentStorageEssenceData = 0x1902;
inline constexpr PropertyID essenceDataMobID = 0x2701;

// Mobs and slots
inline constexpr PropertyID mobMobID = 0x4401;
inline constexpr PropertyID mobName = 0x4402;
inline constexpr PropertyID mobSlots = 0x4403;
inline constexpr PropertyID mobCreationTime = 0x4405;
inline constexpr PropertyID sourceMobEssenceDescription = 0x4701;
inline constexpr PropertyID mobSlotSlotID = 0x4801;
inline constexpr PropertyID mobSlotSlotName = 0x4802;
inline constexpr PropertyID mobSlotSegment = 0x4803;
inline constexpr PropertyID mobSlotPhysicalTrackNumber = 0x4804;
inline constexpr PropertyID timelineMobSlotEditRate = 0x4B01;
inline constexpr PropertyID timelineMobSlotOrigin = 0x4B02;
inline constexpr PropertyID eventMobSlotEditRate = 0x4901;

// Essence descriptors and locators
inline constexpr PropertyID essenceDescriptorLocators = 0x2F01;
inline constexpr PropertyID networkLocatorURLString = 0x4001;
inline constexpr PropertyID fileDescriptorSampleRate = 0x3001;
inline constexpr PropertyID multipleDescriptorFileDescriptors = 0x3F01;
inline constexpr PropertyID soundQuantizationBits = 0x3D01;
inline constexpr PropertyID soundAudioSamplingRate = 0x3D03;
inline constexpr PropertyID soundChannels = 0x3D07;

// Components
inline constexpr PropertyID componentDataDefinition = 0x0201;
inline constexpr PropertyID componentLength = 0x0202;
inline constexpr PropertyID operationGroupOperation = 0x0B01;
inline constexpr PropertyID operationGroupInputSegments = 0x0B02;
inline constexpr PropertyID operationGroupParameters = 0x0B03;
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
inline constexpr PropertyID timecodeDrop = 0x1503;
inline constexpr PropertyID transitionOperationGroup = 0x1801;

// Events and tagged values
inline constexpr PropertyID eventPosition = 0x0601;
inline constexpr PropertyID eventComment = 0x0602;
inline constexpr PropertyID taggedValueName = 0x5001;
inline constexpr PropertyID taggedValueValue = 0x5003;

// Parameters
inline constexpr PropertyID parameterDefinition = 0x4C01;
inline constexpr PropertyID constantValueValue = 0x4D01;
inline constexpr PropertyID varyingValueInterpolation = 0x4E01;
inline constexpr PropertyID varyingValuePointList = 0x4E02;
inline constexpr PropertyID controlPointValue = 0x1A02;
inline constexpr PropertyID controlPointTime = 0x1A03;

} // namespace morvane::pid
