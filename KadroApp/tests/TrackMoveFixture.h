#pragma once
// Track scrolls and moves through the real automator against the stand-in's Edit window and track name
// menu, over a session the scripting service reads back.
#include "AutomationFixture.h"

#include "StandIns/ProTools/UI/StandInEditWindow.h"

#include <algorithm>

namespace kadro::testing {

class TrackMoveFixture : public AutomationFixture {
protected:
    using Scenario = standin::StandInEditWindow::Scenario;

    // Top-level names; "+Name" is a folder, "Folder/Name" a member.
    void openTracks(std::initializer_list<const char*> entries, std::vector<std::string> selected = {}) {
        openSession([&](standin::StandInSession& s) {
            for (std::string e : entries) {
                standin::StandInTrack t;
                if (e.starts_with("+")) {
                    t.kind = standin::StandInTrack::Kind::basicFolder;
                    t.format = standin::StandInTrack::Format::none;
                    e.erase(0, 1);
                }
                if (const auto slash = e.find('/'); slash != std::string::npos) {
                    t.parent = e.substr(0, slash);
                    e.erase(0, slash + 1);
                }
                t.name = e;
                t.selected = std::find(selected.begin(), selected.end(), e) != selected.end();
                s.addTrack(t);
            }
        });
    }
    // Pro Tools in front with the Edit window over the open session.
    void showEditWindow(Scenario scenario = {}) {
        app = launchProTools();
        edit = std::make_shared<standin::StandInEditWindow>(model, standIn.host(), app->id());
        edit->setScenario(scenario);
        edit->install();
    }
    // Name and parent of every track, in session order.
    std::vector<std::pair<std::string, std::string>> layout() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& t : session().tracks)
            out.emplace_back(t.name, t.parent);
        return out;
    }
    // The keys that reached `application` (empty: Pro Tools), by code, downs only.
    std::vector<std::uint16_t> keysTo(const std::string& application = "com.avid.ProTools") const {
        std::vector<std::uint16_t> keys;
        for (const auto& d : model->delivered())
            if (const auto* key = std::get_if<KeyEvent>(&d.event);
                key && key->down && d.application == application)
                keys.push_back(key->keyCode);
        return keys;
    }
    std::ptrdiff_t countOf(KeyboardKey key, const std::string& application = "com.avid.ProTools") const {
        const auto keys = keysTo(application);
        return std::count(keys.begin(), keys.end(), keyCode(key));
    }

    std::optional<AXNode> app;
    std::shared_ptr<standin::StandInEditWindow> edit;
};

} // namespace kadro::testing
