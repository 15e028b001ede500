#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "StandIns/ProTools/Session/SessionFile.h"

namespace standin {

namespace {

void addTree(StandInSession& session, const std::vector<TemplateTrackNode>& nodes,
             const std::string& parent) {
    for (const auto& node : nodes) {
        StandInTrack track;
        track.name = node.name;
        track.kind = node.kind;
        track.format = node.format;
        track.parent = parent;
        session.addTrack(std::move(track));
        addTree(session, node.members, node.name);
    }
}

} // namespace

TemplateTrackNode TemplateTrackNode::folder(std::string name, std::vector<TemplateTrackNode> members) {
    return {std::move(name), StandInTrack::Kind::basicFolder, StandInTrack::Format::none, std::move(members)};
}

TemplateTrackNode TemplateTrackNode::audio(std::string name, StandInTrack::Format format) {
    return {std::move(name), StandInTrack::Kind::audio, format, {}};
}

std::vector<TemplateTrackNode> TemplateFixtures::nestedFolders() {
    using Node = TemplateTrackNode;
    return {Node::folder("DX", {Node::audio("Dialog")}),
            Node::folder("FX", {Node::folder("Amb", {Node::audio("Wind", StandInTrack::Format::stereo)})})};
}

StandInSession TemplateFixtures::session(const std::string& name, const std::vector<TemplateTrackNode>& tree,
                                         StandInTimecodeRate rate, std::int64_t sampleRate) {
    StandInSession session;
    session.name = name;
    session.timecodeRate = rate;
    session.sampleRate = sampleRate;
    session.sampleRateToken = "SR_" + std::to_string(sampleRate);
    addTree(session, tree, "");
    return session;
}

std::filesystem::path TemplateFixtures::write(const std::filesystem::path& templatesRoot,
                                              const std::string& group, const StandInSession& session) {
    const auto path = templatesRoot / group / (session.name + ".ptxt");
    SessionFile::write(path, session);
    return path;
}

} // namespace standin
