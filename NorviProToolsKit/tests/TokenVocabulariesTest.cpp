// Token vocabularies: raw tokens, parsing, and the tokens of older and newer hosts.
#include "NorviProToolsKit/Messaging/Color/Enums/PTSLColorPaletteTarget.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLCompressionType.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLDeliveryFormat.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportFileType.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportFormat.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLExportSourceType.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLFileDestination.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLMP3BitRate.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLMP3Quality.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLPropertyValueType.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLTripleBool.h"
#include "NorviProToolsKit/Messaging/Export/Enums/PTSLVideoExportOption.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLAudioMediaOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLAudioOperation.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLImportType.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMainPlaylistOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMatchTrackOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaDestination.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaLocation.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLSpotLocationType.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLTimeCodeMappingOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLVideoMediaOptions.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLBitDepth.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLIOSettings.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSampleRate.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSessionFileType.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLNewTrackType.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLSelectionMode.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackFormat.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackInsertionPoint.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackTimebase.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <gtest/gtest.h>

#include <set>

using namespace norvi::protools;

namespace {

// Every case's raw token encodes as one JSON string and parses back to the case; the tokens are
// distinct; near misses and the vocabulary's other-generation tokens do not parse.
template <class E> void expectVocabulary(std::initializer_list<std::pair<E, const char*>> table) {
    // The size check, the distinct tokens and the rawValue comparison together show that the table
    // covers the whole enum: a case listed twice would need two different raw values. A new
    // enumerator therefore needs a new row. On a mismatch ASSERT_EQ leaves only this helper, and
    // the calling test goes on with its next table.
    ASSERT_EQ(table.size(), kadro::allCases<E>().size());
    std::set<std::string> seen;
    for (const auto& [value, token] : table) {
        const std::string raw(token);
        EXPECT_EQ(rawValue(value), raw);
        EXPECT_EQ(kadro::encode(value), kadro::Json(raw));
        EXPECT_EQ(fromRawValue<E>(raw), value) << raw;
        // insert reports false in second when the token is already in the set, which is how two
        // cases with one token are caught.
        EXPECT_TRUE(seen.insert(raw).second) << raw;
        // For TF_Mono the misses are the token with a space after it, with a space before it, and
        // TF_Mon. Parsing must neither trim nor accept a prefix. A vocabulary in which one token
        // equals another without its last character would fail here, since the shortened text
        // would then be a token itself.
        for (const auto& miss : {raw + " ", " " + raw, raw.substr(0, raw.size() - 1)})
            EXPECT_EQ(fromRawValue<E>(miss), std::nullopt) << '"' << miss << '"';
        // Flipping the case of each letter changes a token as long as it has a letter, while
        // upper-casing would leave one such as TF_LCR as it was. TF_Mono becomes tf_mONO; digits
        // and underscores stay.
        std::string flipped = raw;
        for (auto& c : flipped)
            c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
        EXPECT_EQ(fromRawValue<E>(flipped), std::nullopt) << flipped;
    }
    EXPECT_EQ(fromRawValue<E>(""), std::nullopt);
    // With if constexpr the loop is not instantiated for an enum that is not versioned, so such an
    // enum needs no VersionedTokens rows.
    if constexpr (VersionedVocabulary<E>)
        for (const auto& row : VersionedTokens<E>::rows) {
            // Picks the token that is not the raw value: where TT_Audio is raw, TType_Audio is the
            // other and must be refused. A row with the same text in both columns would fail,
            // because that text does parse.
            const auto other = VersionedTokens<E>::rawIsModern ? row.legacy : row.modern;
            EXPECT_EQ(fromRawValue<E>(other), std::nullopt) << other;
        }
}

using Version = std::optional<PTSLVersion>;
// No version at all counts as an older host. 2024.10 has a second number above 6 but an earlier
// year, so the year must decide first, and 2025.5.99 shows that a large third number does not
// carry over into 2025.6.
const Version legacyVersions[] = {std::nullopt, PTSLVersion{2024, 10, 0}, PTSLVersion{2025, 5, 9},
                                  PTSLVersion{2025, 5, 99}};
// 2025.6.0 is the first version that gets the newer tokens. 2025.10 catches a comparison made as
// text, where 10 would sort before 6, and 2027.1 one that looks at the second number without
// regard to the year.
const Version modernVersions[] = {PTSLVersion{2025, 6, 0}, PTSLVersion{2025, 10, 0}, PTSLVersion{2027, 1, 0}};

// Checks the token sent to a host, which depends on its version, whereas expectVocabulary checks
// the raw value, which does not. The two can differ for the same case.
template <class E> void expectHostTokens(E value, const char* legacy, const char* modern) {
    for (const auto& v : legacyVersions)
        EXPECT_EQ(token(value, v), legacy) << (v ? v->description() : "none");
    // The message dereferences v without a test, so this list must not hold an empty version; the
    // older list may, and its message allows for it.
    for (const auto& v : modernVersions)
        EXPECT_EQ(token(value, v), modern) << v->description();
}

} // namespace

// These vocabularies are checked by their raw tokens alone, with no host version involved.
TEST(TokenVocabularies, PlainVocabularies) {
    using TF = PTSLTrackFormat;
    expectVocabulary<TF>({{TF::mono, "TF_Mono"},
                          {TF::stereo, "TF_Stereo"},
                          {TF::lcr, "TF_LCR"},
                          {TF::quad, "TF_Quad"},
                          {TF::fiveZero, "TF_5_0"},
                          {TF::fiveOne, "TF_5_1"},
                          {TF::sixOne, "TF_6_1"},
                          {TF::sevenOne, "TF_7_1"}});
    // Runs one step past both ends: 0 and 9 channels must give no format. Inside the range the
    // enumerator's number is compared, not its name, so 6 channels must give the format whose
    // value is 5. The numbering of the enum is thus part of what trackFormatFor promises.
    for (std::int64_t channels = 0; channels <= 9; ++channels) {
        const auto format = trackFormatFor(channels);
        ASSERT_EQ(format.has_value(), channels >= 1 && channels <= 8) << channels;
        if (format) {
            EXPECT_EQ(static_cast<std::int64_t>(*format) + 1, channels);
        }
    }
    expectVocabulary<PTSLTrackTimebase>(
        {{PTSLTrackTimebase::samples, "TTB_Samples"}, {PTSLTrackTimebase::ticks, "TTB_Ticks"}});
    using IP = PTSLTrackInsertionPoint;
    expectVocabulary<IP>({{IP::before, "TIPoint_Before"},
                          {IP::after, "TIPoint_After"},
                          {IP::first, "TIPoint_First"},
                          {IP::last, "TIPoint_Last"}});
    using SM = PTSLSelectionMode;
    expectVocabulary<SM>({{SM::replace, "SM_Replace"}, {SM::add, "SM_Add"}, {SM::subtract, "SM_Subtract"}});
    using CP = PTSLColorPaletteTarget;
    expectVocabulary<CP>({{CP::tracks, "CPTarget_Tracks"},
                          {CP::clipInstances, "CPTarget_ClipInstances"},
                          {CP::clips, "CPTarget_Clips"},
                          {CP::groups, "CPTarget_Groups"},
                          {CP::markers, "CPTarget_Markers"}});
    using TL = PTSLTimelineLocationType;
    expectVocabulary<TL>({{TL::samples, "TLType_Samples"},
                          {TL::ticks, "TLType_Ticks"},
                          {TL::frames, "TLType_Frames"},
                          {TL::minSecs, "TLType_MinSecs"},
                          {TL::timeCode, "TLType_TimeCode"},
                          {TL::barsBeats, "TLType_BarsBeats"},
                          {TL::feetFrames, "TLType_FeetFrames"},
                          {TL::seconds, "TLType_Seconds"}});
    expectVocabulary<PTSLSessionFileType>(
        {{PTSLSessionFileType::wave, "FT_WAVE"}, {PTSLSessionFileType::aiff, "FT_AIFF"}});
    using SR = PTSLSampleRate;
    // none is a case with a token of its own, SR_None, and parses to a value. That differs from an
    // unknown text, which parses to nullopt.
    expectVocabulary<SR>({{SR::sr44100, "SR_44100"},
                          {SR::sr48000, "SR_48000"},
                          {SR::sr88200, "SR_88200"},
                          {SR::sr96000, "SR_96000"},
                          {SR::sr176400, "SR_176400"},
                          {SR::sr192000, "SR_192000"},
                          {SR::none, "SR_None"}});
    using BD = PTSLBitDepth;
    // The spelling is uneven, Bit16 without an underscore but Bit_None with one, so a token cannot
    // be built from a prefix and a name.
    expectVocabulary<BD>(
        {{BD::bit16, "Bit16"}, {BD::bit24, "Bit24"}, {BD::bit32Float, "Bit32Float"}, {BD::none, "Bit_None"}});
    using IO = PTSLIOSettings;
    // The enumerators put the 51 last because a C++ name cannot begin with a digit; the tokens
    // have it first, as in IO_51FilmMix.
    expectVocabulary<IO>({{IO::none, "IO_None"},
                          {IO::last, "IO_Last"},
                          {IO::stereoMix, "IO_StereoMix"},
                          {IO::filmMix51, "IO_51FilmMix"},
                          {IO::smpteMix51, "IO_51SMPTEMix"},
                          {IO::dtsMix51, "IO_51DTSMix"},
                          {IO::userDefined, "IO_UserDefined"}});
    expectVocabulary<PTSLImportType>(
        {{PTSLImportType::audio, "Audio"}, {PTSLImportType::session, "Session"}});
    using AO = PTSLAudioOperation;
    // default_ carries an underscore because default is a C++ keyword; its token has none.
    expectVocabulary<AO>({{AO::add, "AddAudio"},
                          {AO::copy, "CopyAudio"},
                          {AO::convert, "ConvertAudio"},
                          {AO::default_, "Default"}});
}

TEST(TokenVocabularies, ExportVocabularies) {
    using FT = PTSLExportFileType;
    // M4A has the prefix EMFType_ where the other tokens have EM_, so this row must not be made to
    // match its neighbours.
    expectVocabulary<FT>({{FT::wav, "EM_WAV"},
                          {FT::aiff, "EM_AIFF"},
                          {FT::mp3, "EM_MP3"},
                          {FT::mov, "EM_MOV"},
                          {FT::mxfOPAtom, "EM_MXFOPAtom"},
                          {FT::wavADM, "EM_WAVADM"},
                          {FT::m4a, "EMFType_M4A"},
                          {FT::none, "EM_None"}});
    using EF = PTSLExportFormat;
    expectVocabulary<EF>({{EF::interleaved, "EF_Interleaved"},
                          {EF::mono, "EF_Mono"},
                          {EF::multipleMono, "EF_MultipleMono"},
                          {EF::none, "EF_None"}});
    using DF = PTSLDeliveryFormat;
    expectVocabulary<DF>({{DF::singleFile, "EM_DF_SingleFile"},
                          {DF::filePerMixSource, "EM_DF_FilePerMixSource"},
                          {DF::none, "EM_DF_None"}});
    expectVocabulary<PTSLCompressionType>(
        {{PTSLCompressionType::pcm, "CT_PCM"}, {PTSLCompressionType::none, "CT_None"}});
    using FD = PTSLFileDestination;
    expectVocabulary<FD>({{FD::sessionFolder, "EM_FD_SessionFolder"},
                          {FD::directory, "EM_FD_Directory"},
                          {FD::none, "EM_FD_None"}});
    using BR = PTSLMP3BitRate;
    expectVocabulary<BR>({{BR::kbps16, "MP3EOCBRate_16kbps"},
                          {BR::kbps18, "MP3EOCBRate_18kbps"},
                          {BR::kbps20, "MP3EOCBRate_20kbps"},
                          {BR::kbps24, "MP3EOCBRate_24kbps"},
                          {BR::kbps32, "MP3EOCBRate_32kbps"},
                          {BR::kbps40, "MP3EOCBRate_40kbps"},
                          {BR::kbps48, "MP3EOCBRate_48kbps"},
                          {BR::kbps56, "MP3EOCBRate_56kbps"},
                          {BR::kbps64, "MP3EOCBRate_64kbps"},
                          {BR::kbps80, "MP3EOCBRate_80kbps"},
                          {BR::kbps96, "MP3EOCBRate_96kbps"},
                          {BR::kbps112, "MP3EOCBRate_112kbps"},
                          {BR::kbps128, "MP3EOCBRate_128kbps"},
                          {BR::kbps160, "MP3EOCBRate_160kbps"},
                          {BR::kbps192, "MP3EOCBRate_192kbps"},
                          {BR::kbps224, "MP3EOCBRate_224kbps"},
                          {BR::kbps256, "MP3EOCBRate_256kbps"},
                          {BR::kbps320, "MP3EOCBRate_320kbps"}});
    // A well-formed token with a rate that is not in the table must fail: parsing matches whole
    // tokens and does not read the number out of them.
    EXPECT_EQ(fromRawValue<BR>("MP3EOCBRate_100kbps"), std::nullopt);
    expectVocabulary<PTSLMP3Quality>(
        {{PTSLMP3Quality::low, "MP3EOQuality_Low"}, {PTSLMP3Quality::highest, "MP3EOQuality_Highest"}});
    using ST = PTSLExportSourceType;
    expectVocabulary<ST>({{ST::output, "Output"},
                          {ST::bus, "Bus"},
                          {ST::physicalOut, "PhysicalOut"},
                          {ST::renderer, "Renderer"}});
    using VE = PTSLVideoExportOption;
    expectVocabulary<VE>(
        {{VE::sameAsSource, "VE_SameAsSource"}, {VE::transcode, "VE_Transcode"}, {VE::none, "VE_None"}});
    using TB = PTSLTripleBool;
    // A third state beside true and false: unset is sent as TB_None, so it stays distinct from
    // off.
    expectVocabulary<TB>({{TB::on, "TB_True"}, {TB::off, "TB_False"}, {TB::unset, "TB_None"}});
    using PV = PTSLPropertyValueType;
    // Several tokens differ by one letter in the middle, such as DP_VT_int32, DP_VT_uint32 and
    // DP_VT_sint32, so a row paired with the wrong enumerator is easy to miss by eye; the rawValue
    // check finds it.
    expectVocabulary<PV>({{PV::double_, "DP_VT_double"},
                          {PV::float_, "DP_VT_float"},
                          {PV::int32, "DP_VT_int32"},
                          {PV::int64, "DP_VT_int64"},
                          {PV::uint32, "DP_VT_uint32"},
                          {PV::uint64, "DP_VT_uint64"},
                          {PV::sint32, "DP_VT_sint32"},
                          {PV::sint64, "DP_VT_sint64"},
                          {PV::fixed32, "DP_VT_fixed32"},
                          {PV::fixed64, "DP_VT_fixed64"},
                          {PV::sfixed32, "DP_VT_sfixed32"},
                          {PV::sfixed64, "DP_VT_sfixed64"},
                          {PV::bool_, "DP_VT_bool"},
                          {PV::string, "DP_VT_string"},
                          {PV::bytes, "DP_VT_bytes"},
                          {PV::enum_, "DP_VT_enum"},
                          {PV::object, "DP_VT_object"}});
}

// Each vocabulary here goes through expectVocabulary for its raw tokens, then through
// expectHostTokens for chosen cases.
TEST(TokenVocabularies, HostDependentVocabularies) {
    expectVocabulary<PTSLNewTrackType>(
        {{PTSLNewTrackType::audio, "TT_Audio"}, {PTSLNewTrackType::basicFolder, "TT_BasicFolder"}});
    expectHostTokens(PTSLNewTrackType::audio, "TT_Audio", "TType_Audio");
    expectHostTokens(PTSLNewTrackType::basicFolder, "TT_BasicFolder", "TType_BasicFolder");
    // modernToken takes no version and gives the newer token even though the raw value is the
    // older TT_Audio.
    EXPECT_EQ(modernToken(PTSLNewTrackType::audio), "TType_Audio");

    using MD = PTSLMediaDestination;
    expectVocabulary<MD>({{MD::newTrack, "MD_NewTrack"},
                          {MD::clipList, "MD_ClipList"},
                          {MD::mainVideoTrack, "MD_MainVideoTrack"},
                          {MD::none, "MD_None"}});
    // The newer token replaces the prefix, MD_ by MDestination_, and keeps the rest.
    expectHostTokens(MD::newTrack, "MD_NewTrack", "MDestination_NewTrack");
    expectHostTokens(MD::mainVideoTrack, "MD_MainVideoTrack", "MDestination_MainVideoTrack");

    using ML = PTSLMediaLocation;
    expectVocabulary<ML>({{ML::sessionStart, "ML_SessionStart"},
                          {ML::songStart, "ML_SongStart"},
                          {ML::selection, "ML_Selection"},
                          {ML::spot, "ML_Spot"},
                          {ML::none, "ML_None"}});
    expectHostTokens(ML::spot, "ML_Spot", "MLocation_Spot");

    using SL = PTSLSpotLocationType;
    // The older tokens have no prefix, so here the newer form adds one, SyncPoint to
    // SLType_SyncPoint, instead of replacing it as MLocation_Spot does for ML_Spot.
    expectVocabulary<SL>({{SL::start, "Start"}, {SL::syncPoint, "SyncPoint"}, {SL::end, "End"}});
    expectHostTokens(SL::syncPoint, "SyncPoint", "SLType_SyncPoint");

    using AM = PTSLAudioMediaOptions;
    expectVocabulary<AM>({{AM::linkToSource, "LinkToSourceAudio"},
                          {AM::copyFromSource, "CopyFromSourceAudio"},
                          {AM::consolidateFromSource, "ConsolidateFromSourceAudio"},
                          {AM::forceToTargetFormat, "ForceToTargetSessionFormat"}});
    expectHostTokens(AM::forceToTargetFormat, "ForceToTargetSessionFormat",
                     "AMOptions_ForceToTargetSessionFormat");

    using MT = PTSLMatchTrackOptions;
    expectVocabulary<MT>({{MT::none, "MT_None"},
                          {MT::matchTracks, "MT_MatchTracks"},
                          {MT::importAsNewTrack, "MT_ImportAsNewTrack"}});
    // none also has a token in both generations and is not left empty for either kind of host.
    expectHostTokens(MT::none, "MT_None", "MTOptions_None");

    using MP = PTSLMainPlaylistOptions;
    // DoNotImport lacks the leading Import of the other two tokens.
    expectVocabulary<MP>({{MP::replaceExisting, "ImportReplaceExistingPlaylists"},
                          {MP::overlayNew, "ImportOverlayNewOnExistingPlaylists"},
                          {MP::doNotImport, "DoNotImport"}});
    expectHostTokens(MP::overlayNew, "ImportOverlayNewOnExistingPlaylists",
                     "MPOptions_ImportOverlayNewOnExistingPlaylists");

    // These two take the newer token as their raw value; older hosts still get the older token.
    using VM = PTSLVideoMediaOptions;
    expectVocabulary<VM>({{VM::linkToSource, "VMOptions_LinkToSourceVideo"},
                          {VM::copyFromSource, "VMOptions_CopyFromSourceVideo"}});
    // Here the raw value is what a newer host gets. For an older or unknown host, token must be
    // used: kadro::encode writes the raw value, VMOptions_LinkToSourceVideo, where such a host is
    // to get LinkToSourceVideo.
    expectHostTokens(VM::linkToSource, "LinkToSourceVideo", "VMOptions_LinkToSourceVideo");

    using TC = PTSLTimeCodeMappingOptions;
    expectVocabulary<TC>({{TC::maintainAbsolute, "TCMOptions_MaintainAbsoluteTimeCodeValues"},
                          {TC::maintainRelative, "TCMOptions_MaintainRelativeTimeCodeValues"},
                          {TC::mapStartTimeCodeTo, "TCMOptions_MapStartTimeCodeTo"}});
    // An older host gets the text without TCMOptions_, yet that shorter text does not parse back
    // through fromRawValue, which knows only the raw form.
    expectHostTokens(TC::mapStartTimeCodeTo, "MapStartTimeCodeTo", "TCMOptions_MapStartTimeCodeTo");
}
