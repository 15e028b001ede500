#pragma once
// Session templates for pipeline tests: a tree of folder and audio tracks written as the stand-in's
// ".ptxt" file at "{templatesRoot}/{group}/{name}.ptxt", where SessionStore looks for templates.
#include "StandIns/ProTools/Session/StandInSession.h"

#include <filesystem>
#include <string>
#include <vector>

namespace standin {

struct TemplateTrackNode {
    std::string name;
    StandInTrack::Kind kind = StandInTrack::Kind::audio;
    StandInTrack::Format format = StandInTrack::Format::mono;
    std::vector<TemplateTrackNode> members; // folders only

    static TemplateTrackNode folder(std::string name, std::vector<TemplateTrackNode> members);
    static TemplateTrackNode audio(std::string name,
                                   StandInTrack::Format format = StandInTrack::Format::mono);
};

struct TemplateFixtures {
    // "DX" holding "Dialog"; "FX" holding "Amb" holding "Wind".
    static std::vector<TemplateTrackNode> nestedFolders();
    // A session named `name` holding the tree in order, each folder's members right after it.
    static StandInSession session(const std::string& name, const std::vector<TemplateTrackNode>& tree,
                                  StandInTimecodeRate rate = StandInTimecodeRate{25},
                                  std::int64_t sampleRate = 48000);
    // Writes the template file and returns its path.
    static std::filesystem::path write(const std::filesystem::path& templatesRoot, const std::string& group,
                                       const StandInSession& session);
};

} // namespace standin
