/*
 * Checks the sentence that tells the user where a split will go, the text form of the split mode,
 * and which of the splitter model's setters notify observers. The sentence cases build outputs
 * with a small helper and compare whole strings, so wording and punctuation count too.
 */
#include "Kadro2PanelUI/Core/Services/Splitter/RunConfirmation.h"
#include "Kadro2PanelUI/Core/Services/Splitter/SplitterModel.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <gtest/gtest.h>

using kadro::RunConfirmation;
using kadro::SplitOutput;

namespace {

// Gives each output a fresh random id, so outputs with equal names remain distinct.
SplitOutput runOutput(SplitOutput::Target target, std::string filename,
                      std::optional<std::string> existingPath = std::nullopt) {
    SplitOutput output;
    output.id = kadro::Uuid::random();
    output.filename = std::move(filename);
    output.target = target;
    output.existingPath = std::move(existingPath);
    return output;
}

constexpr auto runCurrent = SplitOutput::Target::currentSession;
constexpr auto runNew = SplitOutput::Target::newSession;
constexpr auto runExisting = SplitOutput::Target::existingSession;

} // namespace

TEST(RunConfirmationTest, DestinationSentences) {
    struct Case {
        std::vector<SplitOutput> outputs;
        std::optional<std::string> openSession;
        std::string expected;
    };
    // Session names get ".ptx" unless they already end in exactly that; the test is
    // case-sensitive, so "Mix.PTX" becomes "Mix.PTX.ptx". A single existing session is named by
    // the last part of its path, with a trailing slash dropped and no extension added:
    // "/Volumes/Work/Reel 2/" gives "Reel 2". An empty path counts as none and falls back to the
    // file name. Two or three outputs are listed by name, four are only counted.
    const std::vector<Case> cases = {
        {{}, "Mix", "Into the open session."},
        {{runOutput(runCurrent, "ignored")}, "Mix", "Into Mix.ptx."},
        {{runOutput(runCurrent, "ignored")}, "Mix.ptx", "Into Mix.ptx."},
        {{runOutput(runCurrent, "ignored")}, "Mix.PTX", "Into Mix.PTX.ptx."},
        {{runOutput(runCurrent, "ignored")}, std::nullopt, "Into the open session."},
        {{runOutput(runNew, "Dialogue")}, "Mix", "Into a new session, Dialogue.ptx."},
        {{runOutput(runNew, "Dialogue.ptx")}, std::nullopt, "Into a new session, Dialogue.ptx."},
        {{runOutput(runExisting, "Reel", "/Volumes/Work/R1.ptx")}, "Mix", "Into R1.ptx."},
        {{runOutput(runExisting, "Reel", "/Volumes/Work/Reel 2/")}, "Mix", "Into Reel 2."},
        {{runOutput(runExisting, "Reel")}, "Mix", "Into Reel.ptx."},
        {{runOutput(runExisting, "Reel", "")}, "Mix", "Into Reel.ptx."},
        {{runOutput(runNew, "A"), runOutput(runNew, "B.ptx")}, "Mix", "Into 2 sessions: A.ptx, B.ptx."},
        // Several outputs name each by its file name, an existing session's path left aside.
        {{runOutput(runNew, "A"), runOutput(runExisting, "B.ptx", "/x/Other.ptx"),
          runOutput(runCurrent, "C")},
         "Mix",
         "Into 3 sessions: A.ptx, B.ptx, C.ptx."},
        {{runOutput(runNew, "A"), runOutput(runNew, "B"), runOutput(runNew, "C"), runOutput(runNew, "D")},
         "Mix",
         "Into 4 sessions."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunConfirmation::destination(c.outputs, c.openSession), c.expected) << c.expected;
}

TEST(RunConfirmationTest, SplitModeCodesAsItsExactTextForm) {
    using kadro::SplitMode;
    EXPECT_EQ(kadro::allCases<SplitMode>(),
              (std::array{SplitMode::oneSession, SplitMode::byCategory, SplitMode::custom}));
    EXPECT_EQ(kadro::encode(SplitMode::byCategory), kadro::Json("byCategory"));
    EXPECT_EQ(kadro::decode<SplitMode>(kadro::Json("custom")), SplitMode::custom);
    // The same misspelt case fails in two ways: the text lookup returns nothing, while decoding
    // throws.
    EXPECT_EQ(kadro::enumFromText<SplitMode>("ByCategory"), std::nullopt);
    EXPECT_THROW(kadro::decode<SplitMode>(kadro::Json("ByCategory")), kadro::DecodingError);
}

TEST(RunConfirmationTest, SplitterModelTellsObserversOfItsPublishedStateOnly) {
    kadro::SplitterModel model;
    int changes = 0;
    model.observe([&] { ++changes; });
    model.setMode(kadro::SplitMode::custom);
    model.setOutputs({runOutput(runNew, "A")});
    model.setExpandedID(model.outputs().front().id);
    model.setMessage("Pick a session");
    // One notice for each of the four setters above. The four below store their values silently,
    // so the number must not move.
    EXPECT_EQ(changes, 4);
    model.setCounts({{kadro::ClipCategory::speech, {3, 1}}});
    model.setBaseName("Reel");
    model.setCurrentSessionAvailable(true);
    model.setImportsTemplateTracks(true);
    EXPECT_EQ(changes, 4);
    // A silent setter still stores its value, which can be read back at once.
    EXPECT_EQ(model.counts().at(kadro::ClipCategory::speech), (kadro::SplitPlanning::Count{3, 1}));
}
