// Commands 0x12 to 0x16: open a session, make Pro Tools ready, name a split's session, and offer the
// open session or its tracks as a template. Each call has a session loader of its own.
#include "Kadro2PanelDaemon/Router/PanelCommandRouter.h"
#include "Kadro2PanelDaemon/Router/PanelReplies.h"

#include "KadroApp/Pipeline/Split/SplitSessionPreparer.h"
#include "KadroApp/ProTools/ProToolsSessionLoader.h"

#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelSplitRequest.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"
#include "KadroShared/Models/Template/TemplateTrackList.h"

namespace kadro {

using quillon::Bytes;
using namespace panelReplies;
using namespace std::chrono_literals;

namespace {

// Raised only when the first session read of a template request finds no session or one with an
// empty path, so the reply never carries an empty path.
quillon::QuillonDaemonError noSession() {
    return quillon::QuillonDaemonError::refused(
        "noSession", "Save the current Pro Tools session, then use it as your template.");
}

quillon::QuillonDaemonError sessionChanged() {
    return quillon::QuillonDaemonError::refused(
        "sessionChanged", "The session changed while reading. Use the current session again.");
}

// Progress texts of the loader are not sent for these commands.
void discard(const std::string&) {}

// A coroutine keeps its by-value parameters in its own frame, so the loader and the path outlive
// the lambda call in prepareSplit that starts it, until the opening ends.
asio::awaitable<void> openSession(std::shared_ptr<ProToolsSessionLoader> loader, std::string path) {
    auto opening = loader->open(path, discard);
    co_await std::move(opening);
}

// Reads the session before and after the track list, because each await lets Pro Tools move on in
// between. If the first read gives A.ptx and the second B.ptx, the tracks could belong to either,
// so the request is refused instead of pairing A's path with B's tracks.
asio::awaitable<Bytes> templateFromSession(LiveProToolsSession& session) {
    auto readingFirst = session.currentSession();
    const auto first = co_await std::move(readingFirst);
    if (!first || first->path.empty()) throw noSession();
    auto readingTracks = session.trackList();
    const auto tracks = co_await std::move(readingTracks);
    const auto offered = TemplateTrackList::visibleTracks(tracks);
    auto readingSecond = session.currentSession();
    const auto second = co_await std::move(readingSecond);
    // A session closed during the read counts as changed too, not as noSession.
    if (!second || second->path != first->path) throw sessionChanged();
    co_return reply(PanelTemplateReply{first->path, offered});
}

// Sends tracks without a path, so it needs neither the session check nor the second read of
// templateFromSession.
asio::awaitable<Bytes> templateTracks(LiveProToolsSession& session) {
    auto reading = session.trackList();
    const auto tracks = co_await std::move(reading);
    co_return reply(TemplateTrackList::visibleTracks(tracks));
}

} // namespace

asio::awaitable<Bytes> PanelCommandRouter::mutateSession(KadroCommand command, Bytes payload) {
    const auto clock = container_.clock;
    // Shared ownership lets the prepareSplit callbacks hold the loader as well. Both waits run on
    // the container's clock.
    const auto loader = ProToolsSessionLoader::make(
        container_.session, *container_.workspace,
        ProToolsSessionLoader::Policy{ConditionWait{180s, 2s, clock}, ConditionWait{60s, 500ms, clock}});
    switch (command) {
    case KadroCommand::openSession: {
        // Decoding comes first: a malformed payload throws before the loader is asked for
        // anything.
        const auto request = requestValue<PanelPath>(payload);
        auto opening = loader->open(request.path, discard);
        co_await std::move(opening);
        co_return empty();
    }
    case KadroCommand::ensureReady: {
        auto readying = loader->ensureReady(discard);
        co_await std::move(readying);
        co_return empty();
    }
    case KadroCommand::prepareSplit: {
        const auto request = requestValue<PanelSplitRequest>(payload);
        // Refused before the preparer exists, so a split aimed at another target leaves the
        // session untouched.
        if (request.output.target != SplitOutput::Target::currentSession) throw currentSessionOnly();
        // Both callbacks go through the one loader above, so a split's opening and readying follow
        // the same policy as the separate commands.
        const SplitSessionPreparer preparer{*container_.session,
                                            [loader](std::string path) { return openSession(loader, std::move(path)); },
                                            ConditionWait{60s, 500ms, clock},
                                            [loader] { return loader->ensureReady(discard); },
                                            {}};
        // The preparer is a local of this coroutine and so stays alive across the await.
        auto preparing = preparer.prepare(request.output, request.sampleRate);
        const ProToolsSessionIdentity identity = co_await std::move(preparing);
        co_return reply(identity);
    }
    case KadroCommand::templateFromSession: {
        auto work = templateFromSession(*container_.session);
        co_return co_await std::move(work);
    }
    case KadroCommand::templateTracks: {
        auto work = templateTracks(*container_.session);
        co_return co_await std::move(work);
    }
    default:
        throw unknownCommand();
    }
}

} // namespace kadro
