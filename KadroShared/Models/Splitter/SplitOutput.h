#pragma once
// One output of a split import: which clip categories it takes and the session it lands in.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"

#include <optional>
#include <set>
#include <string>

namespace kadro {

struct SplitOutput {
    enum class Target { currentSession, newSession, existingSession };

    Uuid id;
    std::string filename; // a new session's name; ".ptx" optional
    Target target = Target::currentSession;
    std::optional<std::string> existingPath; // the session file of an existing-session output
    std::optional<std::string> folder;       // where a new session is created
    std::set<ClipCategory> categories;
    bool importsTemplateTracks = false;

    bool operator==(const SplitOutput&) const = default;
};

template <> struct EnumTexts<SplitOutput::Target> {
    static constexpr auto table =
        textTable<SplitOutput::Target>({{SplitOutput::Target::currentSession, "currentSession"},
                                        {SplitOutput::Target::newSession, "newSession"},
                                        {SplitOutput::Target::existingSession, "existingSession"}});
};

// All keys required but "existingPath" and "folder", which are left out when absent.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, SplitOutput>& r);

} // namespace kadro
