#pragma once
// Typed operations against the stand-in's session over real gRPC.
#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <functional>
#include <optional>

namespace norvi::protools::testing {

class TypedClientFixture : public StandInFixture {
protected:
    static constexpr standin::ServiceVersion newest{2025, 10, 0};

    // The stand-in plays a host of `version` (none: a host too old to report one), its pages at most
    // `maxPageSize` long.
    void hostOf(std::optional<standin::ServiceVersion> version,
                std::optional<std::size_t> maxPageSize = std::nullopt) {
        standin::HostProfile profile;
        profile.serviceVersion = version;
        profile.maxPageSize = maxPageSize;
        standIn.host().setProfile(profile);
    }

    // A client registered with a host of `version`.
    std::shared_ptr<GRPCPTSLClient> clientOf(std::optional<standin::ServiceVersion> version = newest,
                                             std::optional<std::size_t> maxPageSize = std::nullopt) {
        hostOf(version, maxPageSize);
        auto client = makeClient();
        run(client->connect("Co", "App"));
        return client;
    }

    // An empty session named `name`, kept in a folder of its name.
    static standin::StandInSession sessionNamed(const std::string& name) {
        standin::StandInSession session;
        session.name = name;
        session.path = "/Sessions/" + name + "/" + name + ".ptx";
        return session;
    }

    // Opens a session named "Reel 1" in the stand-in, arranged by `arrange`.
    void openSession(const std::function<void(standin::StandInSession&)>& arrange = {}) {
        standIn.host().withSessions([&](standin::SessionStore& store) {
            auto session = sessionNamed("Reel 1");
            if (arrange) arrange(session);
            store.open(std::move(session));
        });
    }

    // A copy of the open session as it stands.
    standin::StandInSession session() {
        return standIn.host().withSessions([](standin::SessionStore& store) { return store.require(); });
    }

    static ptsl::CommandId wireId(PTSLCommand command) {
        return static_cast<ptsl::CommandId>(commandWireNumber(command));
    }

    // The bodies of the requests of `command` the stand-in received, in order.
    std::vector<kadro::Json> sent(PTSLCommand command) {
        std::vector<kadro::Json> out;
        for (const auto& r : requestsOf(wireId(command)))
            out.push_back(r.body.empty() ? kadro::Json() : kadro::Json::parse(r.body));
        return out;
    }

    // A completed reply with this body, given to the next request of `command`.
    void scriptBody(PTSLCommand command, std::string body) {
        standin::ScriptedReply reply;
        reply.body = std::move(body);
        script(wireId(command), reply);
    }

    // The error `work` fails with, whatever its type; fails the test when it succeeds.
    template <class T> std::exception_ptr anyFailure(asio::awaitable<T> work) {
        try {
            run(std::move(work));
        } catch (...) {
            return std::current_exception();
        }
        ADD_FAILURE() << "expected a failure";
        return nullptr;
    }
};

} // namespace norvi::protools::testing
