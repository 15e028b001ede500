#pragma once
// The property identifiers and definition keys the stand-in's AAF reading uses.
#include "StandIns/ProTools/AAF/StoredObject.h"

#include <cstdint>

namespace standin::aaf::ids {

inline constexpr std::uint16_t headerContent = 0x3B03;
inline constexpr std::uint16_t headerDictionary = 0x3B04;
inline constexpr std::uint16_t contentMobs = 0x1901;
inline constexpr std::uint16_t contentEssenceData = 0x1902;
inline constexpr std::uint16_t dictionaryOperations = 0x2603;
inline constexpr std::uint16_t definitionIdentification = 0x1B01;
inline constexpr std::uint16_t definitionName = 0x1B02;

inline constexpr std::uint16_t mobId = 0x4401;
inline constexpr std::uint16_t mobName = 0x4402;
inline constexpr std::uint16_t mobSlots = 0x4403;
inline constexpr std::uint16_t sourceMobDescriptor = 0x4701;
inline constexpr std::uint16_t slotId = 0x4801;
inline constexpr std::uint16_t slotName = 0x4802;
inline constexpr std::uint16_t slotSegment = 0x4803;
inline constexpr std::uint16_t slotTrackNumber = 0x4804;
inline constexpr std::uint16_t slotEditRate = 0x4B01;
inline constexpr std::uint16_t slotOrigin = 0x4B02;

inline constexpr std::uint16_t componentDataDefinition = 0x0201;
inline constexpr std::uint16_t componentLength = 0x0202;
inline constexpr std::uint16_t sequenceComponents = 0x1001;
inline constexpr std::uint16_t referenceSourceId = 0x1101;
inline constexpr std::uint16_t clipStartTime = 0x1201;
inline constexpr std::uint16_t transitionOperation = 0x1801;
inline constexpr std::uint16_t operationDefinition = 0x0B01;
inline constexpr std::uint16_t operationInputs = 0x0B02;
inline constexpr std::uint16_t selectorSelected = 0x0F01;
inline constexpr std::uint16_t selectorAlternates = 0x0F02;
inline constexpr std::uint16_t timecodeStart = 0x1501;
inline constexpr std::uint16_t timecodeFps = 0x1502;
inline constexpr std::uint16_t timecodeDrop = 0x1503;

inline constexpr std::uint16_t descriptorLocators = 0x2F01;
inline constexpr std::uint16_t networkLocatorURL = 0x4001;

// Class bytes (byte 7 of a built-in class's key).
inline constexpr std::uint8_t fillerClass = 0x09;
inline constexpr std::uint8_t selectorClass = 0x0E;
inline constexpr std::uint8_t transitionClass = 0x17;
inline constexpr std::uint8_t compositionMobClass = 0x35;

// Data definitions as stored.
inline constexpr Key16 sound{0x02, 0x02, 0x03, 0x01, 0x00, 0x02, 0x00, 0x00,
                             0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01};
inline constexpr Key16 legacySound{0xe1, 0xeb, 0xe1, 0x78, 0xef, 0x6c, 0xd2, 0x11,
                                   0x80, 0x7d, 0x00, 0x60, 0x08, 0x14, 0x3e, 0x6f};
inline constexpr Key16 picture{0x02, 0x02, 0x03, 0x01, 0x00, 0x01, 0x00, 0x00,
                               0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01};
inline constexpr Key16 legacyPicture{0xe1, 0x8c, 0x3c, 0x6f, 0xef, 0x6c, 0xd2, 0x11,
                                     0x80, 0x7d, 0x00, 0x60, 0x08, 0x14, 0x3e, 0x6f};
inline constexpr Key16 timecode{0x01, 0x02, 0x03, 0x01, 0x00, 0x01, 0x00, 0x00,
                                0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01};
inline constexpr Key16 legacyTimecode{0x81, 0x5e, 0x27, 0x7f, 0xe5, 0x77, 0xd2, 0x11,
                                      0x80, 0x7f, 0x00, 0x60, 0x08, 0x14, 0x3e, 0x6f};

} // namespace standin::aaf::ids
