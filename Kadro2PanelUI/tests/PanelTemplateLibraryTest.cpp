// The session-template library over scratch resources and folders, and the template the panel ships.
#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/Platform/PanelResourceBundle.h"
#include "Kadro2PanelUI/Views/Settings/PanelTemplateLibrary.h"

#include "StandIns/ProTools/Session/SessionFile.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <sys/stat.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using C = ClipCategory;
using Selection = PanelTemplateLibrary::Selection;

// sha256("abc")
constexpr const char* abcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Fixture with two scratch folders: one stands for the panel's bundled resources, the other for
// the folder with the user's saved choice. The resources are a session file and a JSON catalogue
// that carries the session's SHA-256, and a library offers its factory template when the two
// agree. Tests change the files on disk, then build a library to see what it makes of them.
class TemplateLibrary : public ::testing::Test {
protected:
    TemplateLibrary() { writeResources(abcDigest); }

    // The name argument is a JSON fragment with its trailing comma, so passing an empty one leaves
    // the field out and the rest still parses. The three category entries cover a usual route, a
    // category the library does not route, and an empty track name.
    void writeResources(const std::string& digest, const char* name = R"("name":"x",)") {
        ScratchFolder::write(resources / "Norvi_Template.ptx", "abc");
        ScratchFolder::write(resources / "Norvi_Template.json",
                             std::string("{") + name + R"("sessionSHA256":")" + digest + R"(",
               "tracks":[{"name":"DX","kind":"folder"},{"name":"Dia","kind":"audio","parentFolder":"DX"}],
               "categoryTracks":{"sfx":"A","video":"B","music":""}})");
    }
    // Each call builds a new library from the folders, which is how the tests show that a choice
    // was really saved and not just held in memory.
    PanelTemplateLibrary library() const { return PanelTemplateLibrary(folder.path(), resources.path()); }
    void save(const std::string& text) const { ScratchFolder::write(folder / "panelTemplate-v1.json", text); }
    // The tracks as decoded from the catalogue above. Members that the JSON leaves out stay empty.
    std::vector<TemplateTrack> factoryTracks() const {
        return {{"DX", std::nullopt, TemplateTrack::Kind::folder, std::nullopt},
                {"Dia", std::nullopt, TemplateTrack::Kind::audio, "DX"}};
    }

    ScratchFolder resources;
    ScratchFolder folder;
};

TEST_F(TemplateLibrary, FactoryFromMatchingResources) {
    auto lib = library();
    ASSERT_TRUE(lib.factory());
    // The catalogue says "x", but the factory template goes by a fixed name.
    EXPECT_EQ(lib.factory()->name, "Kadro_template");
    EXPECT_EQ(lib.factory()->path, (resources / "Norvi_Template.ptx").string());
    EXPECT_EQ(lib.factory()->tracks, factoryTracks());
    // With nothing saved, the factory template is the selection.
    EXPECT_EQ(lib.selection(), lib.factory());
    EXPECT_TRUE(lib.isDefault());
    EXPECT_EQ(lib.categoryTracks().at("sfx"), "A");
}

TEST_F(TemplateLibrary, InconsistentResourcesLeaveNoFactory) {
    std::string upper = abcDigest;
    for (auto& ch : upper)
        ch = static_cast<char>(std::toupper(ch));
    // Three faults, one at a time: the right digest in upper case, a missing name, and a digest
    // that does not match. The first shows that the comparison is exact about case.
    for (auto [digest, name] : std::vector<std::pair<std::string, const char*>>{
             {upper, R"("name":"x",)"}, {abcDigest, ""}, {std::string(64, '0'), R"("name":"x",)"}}) {
        writeResources(digest, name);
        // The capture starts before the library is built, so it catches the one line written for
        // bad resources.
        testing::LogCapture log;
        auto lib = library();
        EXPECT_EQ(lib.factory(), std::nullopt) << digest << name;
        EXPECT_TRUE(lib.categoryTracks().empty());
        EXPECT_EQ(lib.selection(), std::nullopt);
        EXPECT_TRUE(lib.isDefault());
        EXPECT_EQ(log.messages("Panel default"),
                  std::vector<std::string>{"Panel default template resources are missing or inconsistent"});
        EXPECT_EQ(lib.restoreDefault(), std::nullopt);
        EXPECT_THROW(lib.downloadCopy(folder.path()), PanelError);
    }
    fs::remove(resources / "Norvi_Template.ptx");
    EXPECT_EQ(library().factory(), std::nullopt);
}

TEST_F(TemplateLibrary, SavedShapes) {
    struct Case {
        const char* file;
        bool isDefault;
        bool hasSelection;
    };
    // A selection key that is present and null means the user removed the template, and the other
    // keys do not matter then. A file without that key, with an incomplete selection or with
    // broken JSON falls back to the factory, which is why those rows still have a selection.
    for (auto c : {Case{R"({"selection":null})", false, false}, Case{"{}", true, true},
                   Case{R"({"path":"","name":"n","tracks":[]})", true, true},
                   Case{R"({"path":"","name":"n","tracks":[],"selection":null})", false, false},
                   Case{R"({"selection":{"path":"/s.ptx","name":"s","tracks":[]}})", false, true},
                   Case{R"({"selection":{"path":"/s.ptx"}})", true, true}, Case{"not json", true, true}}) {
        save(c.file);
        auto lib = library();
        EXPECT_EQ(lib.isDefault(), c.isDefault) << c.file;
        EXPECT_EQ(lib.selection().has_value(), c.hasSelection) << c.file;
    }
}

TEST_F(TemplateLibrary, ChoosingClearingAndRestoring) {
    auto lib = library();
    // An empty path is refused before anything is written, so no file appears.
    EXPECT_THROW(lib.useCurrent("", {}), PanelError);
    EXPECT_FALSE(fs::exists(lib.savedFile()));

    std::vector<TemplateTrack> tracks = {{"Mix", 0xFF112233u, TemplateTrack::Kind::audio, std::nullopt}};
    lib.useCurrent("/sessions/Template.ptxt", tracks);
    // The display name is the file name without its session extension.
    EXPECT_EQ(lib.selection(), (Selection{"/sessions/Template.ptxt", "Template", tracks}));
    EXPECT_FALSE(lib.isDefault());
    lib.useCurrent("/sessions/My.ptx.ptx", tracks);
    // A doubled extension is removed completely: "My.ptx.ptx" gives "My", not "My.ptx".
    EXPECT_EQ(lib.selection()->name, "My");
    EXPECT_EQ(library().selection(), lib.selection()); // the file decodes back to an equal selection
    EXPECT_EQ(ScratchFolder::contents(lib.savedFile()).find('\n'), std::string::npos);

    lib.clear();
    // Clearing writes an explicit null instead of deleting the file. Without a file the next
    // library would bring the factory template back.
    EXPECT_EQ(parseJsonText(ScratchFolder::contents(lib.savedFile())), Json::parse(R"({"selection":null})"));
    auto removed = library();
    EXPECT_EQ(removed.selection(), std::nullopt);
    EXPECT_FALSE(removed.isDefault());

    // Restoring is the opposite of clearing: the file is deleted, so the default applies again
    // here and in later libraries.
    EXPECT_EQ(lib.restoreDefault(), (resources / "Norvi_Template.ptx").string());
    EXPECT_FALSE(fs::exists(lib.savedFile()));
    EXPECT_TRUE(library().isDefault());
    EXPECT_EQ(lib.restoreDefault(), (resources / "Norvi_Template.ptx").string()); // no file: still fine
}

TEST_F(TemplateLibrary, AnUnwritableFolderLeavesStateAndFile) {
    auto lib = library();
    lib.useCurrent("/a/Keep.ptx", {});
    const auto before = ScratchFolder::contents(lib.savedFile());
    // The folder is put aside and a plain file stands in its place: nothing can be written there.
    const fs::path aside = folder.path().string() + ".aside";
    fs::rename(folder.path(), aside);
    ScratchFolder::write(folder.path(), "in the way");
    // The write must fail before the selection in memory changes, or the panel would show a choice
    // that is lost at the next start.
    EXPECT_THROW(lib.useCurrent("/b/Other.ptx", {}), fs::filesystem_error);
    EXPECT_THROW(lib.clear(), fs::filesystem_error);
    // The real folder is put back before the saved file is read again.
    fs::remove(folder.path());
    fs::rename(aside, folder.path());
    EXPECT_EQ(lib.selection()->path, "/a/Keep.ptx");
    EXPECT_FALSE(lib.isDefault());
    EXPECT_EQ(ScratchFolder::contents(lib.savedFile()), before);

    fs::remove(lib.savedFile());
    // A folder with something in it now stands at the file's path. A plain remove would delete an
    // empty folder but fails on this one, so restoring throws and the state stays as it was.
    ScratchFolder::write(lib.savedFile() / "inside", "a folder where the file goes");
    EXPECT_THROW(lib.restoreDefault(), fs::filesystem_error);
    EXPECT_FALSE(lib.isDefault());
}

TEST_F(TemplateLibrary, DownloadTakesTheNextFreeName) {
    auto lib = library();
    ScratchFolder downloads;
    // The plain name and " 2" are taken, so the copy becomes " 3" and the existing files are left
    // alone.
    ScratchFolder::write(downloads / "Kadro_template.ptx", "mine");
    ScratchFolder::write(downloads / "Kadro_template 2.ptx", "mine too");
    auto copy = lib.downloadCopy(downloads.path());
    EXPECT_EQ(copy, downloads / "Kadro_template 3.ptx");
    EXPECT_EQ(ScratchFolder::contents(copy), "abc");
    EXPECT_EQ(fs::status(copy).permissions(), fs::perms(0644));
    EXPECT_EQ(ScratchFolder::contents(downloads / "Kadro_template.ptx"), "mine");

    ScratchFolder home;
    testing::ScopedEnvironment homeVar("HOME", home.path().c_str());
    // With this variable unset, the configuration is looked up in .config under HOME, where the
    // test writes its file.
    testing::ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);
    ScratchFolder::write(home / ".config/user-dirs.dirs", "# xdg\nXDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    // $HOME in the entry is expanded, and the Fetched folder is created when it is missing.
    // Without the entry, the copy goes to Downloads under HOME.
    EXPECT_EQ(lib.downloadCopy(), home.path() / "Fetched" / "Kadro_template.ptx");
    fs::remove(home / ".config/user-dirs.dirs");
    EXPECT_EQ(lib.downloadCopy(), home.path() / "Downloads" / "Kadro_template.ptx");
}

TEST_F(TemplateLibrary, FactoryReferences) {
    auto lib = library();
    ImportSettings settings;
    settings.categorySettings = CategorySettings{};
    settings.categorySettings.categoryRows[C::music].templateTrack = "Score";
    // Without replacing, a route is filled in where the category has none: sfx becomes "A".
    auto routed = lib.applyingFactoryReferences(settings, false);
    EXPECT_EQ(routed.categorySettings.templateTrack(C::sfx), "A");
    EXPECT_FALSE(routed.categorySettings.categoryRows.contains(C::video)); // not a table category
    EXPECT_EQ(routed.categorySettings.templateTrack(C::music), "Score");   // kept without replacing

    settings.categorySettings.categoryRows[C::sfx].templateTrack = "C";
    settings.categorySettings.categoryRows[C::speech].templateTrack = "";
    // The user's own "C" for sfx holds as long as replacing is off.
    EXPECT_EQ(lib.applyingFactoryReferences(settings, false).categorySettings.templateTrack(C::sfx), "C");
    // With replacing on, the catalogue wins over "C" and its empty name for music removes that
    // row. Speech has no entry in the catalogue, so its row stays.
    auto replaced = lib.applyingFactoryReferences(settings, true);
    EXPECT_EQ(replaced.categorySettings.templateTrack(C::sfx), "A");
    EXPECT_FALSE(replaced.categorySettings.categoryRows.contains(C::music)); // the empty name cleared it
    EXPECT_EQ(replaced.categorySettings.categoryRows.at(C::speech).templateTrack, ""); // no map entry

    // Sfx is no longer in the order list, and a category outside that list is not routed even when
    // replacing, so "C" stays.
    settings.categorySettings.order = {C::speech, C::music};
    EXPECT_EQ(lib.applyingFactoryReferences(settings, true).categorySettings.templateTrack(C::sfx), "C");

    // The digest no longer matches, so there is no factory template and the settings come back
    // unchanged.
    writeResources("0");
    EXPECT_EQ(library().applyingFactoryReferences(settings, true), settings);
}

// Checks the shipped files against each other: the digest, the track names by position, the
// category routes and the factory settings. A change to the session file needs the matching change
// in the catalogue.
TEST(ShippedTemplate, CatalogueMatchesTheSessionTheStandInOpens) {
    ScratchFolder folder;
    // No resource folder is given, so the library uses the panel's own bundle.
    PanelTemplateLibrary lib(folder.path());
    ASSERT_TRUE(lib.factory()) << "the shipped template resources do not match";
    EXPECT_EQ(lib.factory()->path, PanelResourceBundle::resource("Norvi_Template", "ptx")->string());
    auto session = standin::SessionFile::read(lib.factory()->path);
    ASSERT_TRUE(session);
    // The sizes are asserted first because the loop below indexes both lists.
    ASSERT_EQ(session->tracks.size(), lib.factory()->tracks.size());
    for (std::size_t i = 0; i < session->tracks.size(); ++i)
        EXPECT_EQ(session->tracks[i].name, lib.factory()->tracks[i].name);
    for (const auto& [category, track] : lib.categoryTracks())
        EXPECT_TRUE(std::any_of(session->tracks.begin(), session->tracks.end(), [&](const auto& t) {
            return t.name == track;
        })) << category;
    // The factory settings route to tracks the shipped template has.
    for (const auto& [category, row] : CategorySettings::factory().categoryRows)
        EXPECT_EQ(lib.categoryTracks().at(std::string(enumText(category))), row.templateTrack);
}

} // namespace
} // namespace kadro
