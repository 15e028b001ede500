#pragma once
#include <cstdint>

// Property ids of the AAF object model that the automation reader reads besides the library's own.
namespace morvane::pid::automation {

using PropertyID = std::uint16_t;

// Meta dictionary
inline constexpr PropertyID rootMetaDictionary = 0x0001;
inline constexpr PropertyID metaDictionaryTypeDefinitions = 0x0004;
inline constexpr PropertyID metaDefinitionIdentification = 0x0005;
inline constexpr PropertyID metaDefinitionName = 0x0006;

// Header and dictionary
inline constexpr PropertyID headerByteOrder = 0x3B01;
inline constexpr PropertyID headerDictionary = 0x3B04;
inline constexpr PropertyID dictionaryParameterDefinitions = 0x2604;
inline constexpr PropertyID dictionaryInterpolationDefinitions = 0x2609;
inline constexpr PropertyID definitionObjectIdentification = 0x1B01;
inline constexpr PropertyID definitionObjectName = 0x1B02;

// Operation groups and parameters
inline constexpr PropertyID operationGroupParameters = 0x0B03;
inline constexpr PropertyID parameterDefinition = 0x4C01;
inline constexpr PropertyID constantValueValue = 0x4D01;
inline constexpr PropertyID varyingValueInterpolation = 0x4E01;
inline constexpr PropertyID varyingValuePointList = 0x4E02;
inline constexpr PropertyID controlPointValue = 0x1A02;
inline constexpr PropertyID controlPointTime = 0x1A03;

} // namespace morvane::pid::automation
