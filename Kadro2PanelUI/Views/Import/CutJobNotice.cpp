/*
 * Turns a cut-off job's journal, and the reading of the session once there is one, into the
 * sentences the panel shows. lines() builds them from top to bottom: where the job stopped, one
 * line for each journal step that changed something, what the reading found or a waiting line in
 * its place, then the problem and the import held back. Everything is worked out from the notice's
 * fields on each call, so the text follows whatever was last written into them.
 */
#include "Kadro2PanelUI/Views/Import/CutJobNotice.h"

#include "KadroShared/Core/Utils/NumberText.h"

namespace kadro {

namespace {

std::string quoted(const std::string& s) {
    return "\u201C" + s + "\u201D";
}

// An empty list gives an empty string, so callers test for emptiness first to avoid a sentence
// with a hole in it.
std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + quoted(n);
    return out;
}

std::string clipsText(std::int64_t clips) {
    return countText(clips, "clip", "clips");
}

// Returns an empty string for a step that changed nothing, which lines() then leaves out. A step
// named Split that made A and B and deleted C gives: Split: made “A”, “B”; deleted “C”.
std::string stepLine(const JobJournal::Step& step) {
    std::vector<std::string> parts;
    if (!step.made.empty()) parts.push_back("made " + listed(step.made));
    for (const auto& r : step.renamed)
        parts.push_back("renamed " + quoted(r.from) + " to " + quoted(r.to));
    for (const auto& m : step.merged)
        parts.push_back("merged " + (m.halves.empty() ? std::string("a pair") : listed(m.halves)) + " into " +
                        quoted(m.into));
    if (!step.deleted.empty()) parts.push_back("deleted " + listed(step.deleted));
    if (parts.empty()) return {};
    std::string out = step.name + ": ";
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? "; " : "") + parts[i];
    return out + ".";
}

} // namespace

std::string CutJobNotice::title() const {
    return "A Kadro job was cut off";
}

// Needs a reading that has come back and found tracks left or user tracks renamed. Doubled clips
// or copies alone do not enable Remove; their lines speak of Keep.
bool CutJobNotice::canRemove() const {
    return !isBusy && seen && (!seen->left.empty() || !seen->renamed.empty());
}

std::vector<std::string> CutJobNotice::lines() const {
    std::vector<std::string> out;
    // The last journal step is taken as the one the job stopped in. An empty journal gets a
    // default step, because back() on an empty vector is undefined.
    const auto at = journal.steps.empty() ? JobJournal::Step{} : journal.steps.back();
    const std::string who = journal.lostProTools ? "Pro Tools stopped answering" : "The Kadro helper stopped";
    out.push_back(who + " during " + quoted(at.name) + " (step " +
                  std::to_string(at.number) + " of " + std::to_string(journal.stepCount) +
                  ") of a job into " + quoted(journal.session.name) + ".");
    for (const auto& step : journal.steps)
        if (auto line = stepLine(step); !line.empty()) out.push_back(std::move(line));
    if (seen) {
        if (!seen->removed.empty()) out.push_back("Removed " + listed(seen->removed) + ".");
        // With renamed tracks but none left, neither branch adds a line, and the rename lines
        // below tell the whole story.
        if (seen->left.empty() && seen->renamed.empty()) {
            out.push_back("Nothing of it is left in the session.");
        } else if (!seen->left.empty()) {
            std::string tracks;
            for (const auto& t : seen->left)
                tracks += (tracks.empty() ? "" : ", ") + quoted(t.name) + " (" + clipsText(t.clips) + ")";
            out.push_back("Left in the session: " + tracks + ".");
            if (journal.kind == ImportJob::Kind::zedizove)
                out.push_back("Remove deletes only the empty ones: the others may hold your clips.");
        }
        for (const auto& r : seen->renamed)
            out.push_back("Your track " + quoted(r.from) + " is named " + quoted(r.to) +
                          " now; Remove gives its name back.");
        for (const auto& d : seen->doubled)
            out.push_back("The clip " + quoted(d.clip) + " lies on both " + quoted(d.planned) + " and " +
                          quoted(d.other) + "; Keep leaves it on " + quoted(d.planned) + " and removes it from " +
                          quoted(d.other) + ".");
        for (const auto& c : seen->copies)
            out.push_back(quoted(c.from) + " holds the clips of " + quoted(c.to) + "; Keep names it " +
                          quoted(c.to) + " and removes the emptied track.");
    } else if (!problem && isBusy) {
        // Shown only before a first reading exists. During a later remove or keep the earlier
        // reading stays in seen, so its lines stay on screen instead.
        out.push_back("Reading what it left in the session\u2026");
    }
    if (problem) out.push_back(*problem);
    if (holdsJob)
        out.push_back("Your new import into " + quoted(journal.session.name) +
                      " starts once you remove or keep what the cut-off job left.");
    return out;
}

} // namespace kadro
