/*
 * Asks for the wanted name first and turns to a numbered variant only after a refusal. The set of
 * taken names is changed once a rename has succeeded, so a throw leaves it as it was.
 */
#include "KadroApp/ProTools/RetryingTrackRename.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <exception>

namespace kadro {

asio::awaitable<std::string> renameTrack(ProToolsSessionControlling& session, std::string current,
                                         std::string to, std::set<std::string>& taken) {
    if (current == to) co_return current;
    std::exception_ptr refusal;
    try {
        co_await session.renameTrack(current, to);
    } catch (...) {
        refusal = std::current_exception();
    }
    std::string final = to;
    if (refusal) {
        // An abort is passed on at once, as another name would not help.
        if (isAbortFailure(refusal)) std::rethrow_exception(refusal);
        // The refused name is added even if `taken` lacks it, so the next variant can't be the
        // same name again. Lower case makes "Vox" and "vox" collide.
        std::set<std::string> held{UnicodeText::lowerCased(to)};
        for (const auto& n : taken)
            held.insert(UnicodeText::lowerCased(n));
        final = TrackNameDedupe::next(to, held);
        Log::ptsl().info("[Names] " + Log::quoted(current) + " → " + Log::quoted(to) + " refused (" +
                         describeFailure(refusal) + "): retrying as " + Log::quoted(final));
        co_await session.renameTrack(current, final);
    }
    taken.erase(current);
    taken.insert(final);
    co_return final;
}

} // namespace kadro
