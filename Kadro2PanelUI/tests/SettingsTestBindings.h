/*
 * Turns a set of shared stores and a daemon client into the callbacks that the settings window
 * takes for templates and presets. Loading a template sends a request through the client and puts
 * the reply into the library; the track, default and removal callbacks then work on that same
 * library. Presets are rewritten through the route store on the way out and through the manager's
 * current settings on the way in. The callbacks capture shared pointers by value, so they stay
 * usable after the bindings object is gone.
 */
#pragma once
// Test-only: the settings window's template and preset actions bound over real stores as the
// composition root binds them; taking the open session as the template asks the daemon client.
#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Views/Settings/PanelTemplateLibrary.h"
#include "Kadro2PanelUI/Views/Settings/SettingsTemplateActions.h"

#include "KadroShared/Core/Managers/PanelTemplateRouteStore.h"
#include "KadroShared/Core/Managers/SettingsManager.h"
#include "KadroShared/Core/Managers/SettingsPresetActions.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"

#include <filesystem>
#include <memory>

namespace kadro::testing {

// The composition root's bindings over the stores and the daemon client.
struct SettingsTestBindings {
    std::shared_ptr<KadroPanelClient> client;
    std::shared_ptr<PanelTemplateLibrary> library;
    std::shared_ptr<SettingsManager> settings;
    std::shared_ptr<PanelTemplateRouteStore> routes;
    std::filesystem::path downloads;

    SettingsTemplateActions templateActions() const {
        auto client = this->client;
        auto library = this->library;
        auto downloads = this->downloads;
        SettingsTemplateActions a;
        a.isProToolsReady = []() -> asio::awaitable<bool> { co_return true; };
        // The argument is ignored: whatever string is passed, the open session is loaded.
        a.loadTemplate = [client, library](std::string) { return sessionAsTemplate(client, library); };
        a.openTemplate = [](std::string) -> asio::awaitable<void> {
            throw PanelError("Open your template in Pro Tools, then use the current session.");
            // Never reached, but it makes the lambda a coroutine, so the PanelError surfaces when
            // the result is awaited and not at the call itself.
            co_return;
        };
        // nullopt means that nothing is selected, while an empty vector means a selection without
        // tracks; selectedTracks() returns an empty vector for both.
        a.cachedTracks = [library]() -> std::optional<std::vector<TemplateTrack>> {
            if (!library->selection()) return std::nullopt;
            return library->selection()->tracks;
        };
        a.readTracks = [library] { return selectedTracks(library); };
        a.saveTemplatePath = [](const std::optional<std::string>&) {};
        a.clearTracks = [] {};
        // Read once, while the set is being built; a later change of factory shows only in a set
        // made by a new templateActions() call.
        a.factoryTemplateName =
            library->factory() ? library->factory()->name : PanelTemplateLibrary::factoryName;
        a.downloadTemplate = [library, downloads] { return library->downloadCopy(downloads); };
        a.removeTemplate = [library] { library->clear(); };
        a.restoreDefault = [library] { return library->restoreDefault(); };
        a.isDefaultTemplate = [library] { return library->isDefault(); };
        a.defaultSettings = [library](const ImportSettings& s) {
            return library->applyingFactoryReferences(s, true);
        };
        return a;
    }

    // Asks the daemon for the open session and keeps it as the current template.
    static asio::awaitable<std::string> sessionAsTemplate(std::shared_ptr<KadroPanelClient> client,
                                                          std::shared_ptr<PanelTemplateLibrary> library) {
        // Both pointers are by-value parameters, so the coroutine frame keeps client and library
        // alive while the reply is pending.
        auto asking =
            client->request<PanelTemplateReply>(KadroCommand::templateFromSession, PanelPath{"", false});
        auto reply = co_await std::move(asking);
        // Reached only once a reply has arrived: if the request throws, the library is left
        // untouched. A reply without tracks is passed on as an empty list.
        library->useCurrent(reply.path, reply.tracks.value_or(std::vector<TemplateTrack>{}));
        co_return reply.path;
    }
    static asio::awaitable<std::vector<TemplateTrack>>
    selectedTracks(std::shared_ptr<PanelTemplateLibrary> library) {
        co_return library->selection() ? library->selection()->tracks : std::vector<TemplateTrack>{};
    }

    SettingsPresetActions presetActions() const {
        auto settings = this->settings;
        auto routes = this->routes;
        return {
            [settings, routes] {
                // A copy, so the routes change only the list handed out and not the manager's
                // presets. With no routes the presets are returned as they are.
                auto presets = settings->presets();
                if (routes->routes())
                    for (auto& p : presets)
                        p.settings.categorySettings = routes->routes()->applied(p.settings.categorySettings);
                return presets;
            },
            [settings] { return settings->activePresetName(); },
            [settings](const std::string& name, const ImportSettings& given) {
                // Only categorySettings differs from what was given: it goes through routes built
                // from the manager's import settings at the time of saving.
                ImportSettings stored = given;
                stored.categorySettings = PanelTemplateRoutes(settings->importSettings().categorySettings)
                                              .applied(given.categorySettings);
                settings->savePreset(name, stored);
            },
            [settings](const std::string& name) { settings->deletePreset(name); },
            [settings](const std::optional<std::string>& name) {
                // Setting the name that is already active does nothing, and two empty optionals
                // count as equal.
                if (settings->activePresetName() != name) settings->setActivePresetName(name);
            },
        };
    }
};

} // namespace kadro::testing
