/*
 * Defines the stem-format constants and the set of those a description may use. Each code packs a
 * layout index above a channel count, and the set is what isDroppable() consults. A new layout
 * therefore needs both a constant here and an entry in the set.
 */
#include "NorviQuillonKit/Quillon/PanelStemFormat.h"

namespace quillon {

// For example, 0x60006 is index 6 with 6 channels, and 0xd000a is index 13 with 10. The count
// alone does not identify a layout: sevenZeroSDDS and sevenZeroDTS both have 7 channels but
// indexes 9 and 11. An ambisonics order n has (n + 1) squared channels, so order 7 has 64, or
// 0x40. The last two have no channels, and their indexes read as negative through index(): -100
// for none, -1 for any.
const PanelStemFormat PanelStemFormat::mono{0x1}, PanelStemFormat::stereo{0x10002},
    PanelStemFormat::lcr{0x20003}, PanelStemFormat::lcrs{0x30004}, PanelStemFormat::quad{0x40004},
    PanelStemFormat::fiveZero{0x50005}, PanelStemFormat::fiveOne{0x60006}, PanelStemFormat::sixZero{0x70006},
    PanelStemFormat::sixOne{0x80007}, PanelStemFormat::sevenZeroSDDS{0x90007},
    PanelStemFormat::sevenOneSDDS{0xa0008}, PanelStemFormat::sevenZeroDTS{0xb0007},
    PanelStemFormat::sevenOneDTS{0xc0008}, PanelStemFormat::sevenZeroTwo{0x140009},
    PanelStemFormat::sevenOneTwo{0xd000a}, PanelStemFormat::fiveZeroTwo{0x150007},
    PanelStemFormat::fiveOneTwo{0x160008}, PanelStemFormat::fiveZeroFour{0x170009},
    PanelStemFormat::fiveOneFour{0x18000a}, PanelStemFormat::sevenZeroFour{0x19000b},
    PanelStemFormat::sevenOneFour{0x1a000c}, PanelStemFormat::sevenZeroSix{0x23000d},
    PanelStemFormat::sevenOneSix{0x24000e}, PanelStemFormat::nineZeroFour{0x1b000d},
    PanelStemFormat::nineOneFour{0x1c000e}, PanelStemFormat::nineZeroSix{0x1d000f},
    PanelStemFormat::nineOneSix{0x1e0010}, PanelStemFormat::ambisonics1ACN{0xe0004},
    PanelStemFormat::ambisonics2ACN{0x120009}, PanelStemFormat::ambisonics3ACN{0x130010},
    PanelStemFormat::ambisonics4ACN{0x1f0019}, PanelStemFormat::ambisonics5ACN{0x200024},
    PanelStemFormat::ambisonics6ACN{0x210031}, PanelStemFormat::ambisonics7ACN{0x220040},
    PanelStemFormat::none{0xff9c0000}, PanelStemFormat::any{0xffff0000};

// Built on the first call and shared afterwards; initialisation of a local static is thread-safe.
// The set is ordered by raw value, and none and any are left out, so neither is droppable.
const std::set<PanelStemFormat>& PanelStemFormat::supported() {
    static const std::set<PanelStemFormat> formats{mono,           stereo,         lcr,
                                                   lcrs,           quad,           fiveZero,
                                                   fiveOne,        sixZero,        sixOne,
                                                   sevenZeroSDDS,  sevenOneSDDS,   sevenZeroDTS,
                                                   sevenOneDTS,    sevenZeroTwo,   sevenOneTwo,
                                                   fiveZeroTwo,    fiveOneTwo,     fiveZeroFour,
                                                   fiveOneFour,    sevenZeroFour,  sevenOneFour,
                                                   sevenZeroSix,   sevenOneSix,    nineZeroFour,
                                                   nineOneFour,    nineZeroSix,    nineOneSix,
                                                   ambisonics1ACN, ambisonics2ACN, ambisonics3ACN,
                                                   ambisonics4ACN, ambisonics5ACN, ambisonics6ACN,
                                                   ambisonics7ACN};
    return formats;
}

} // namespace quillon
