// The family-fold development set: for each fold of the training families, post-like AAFs (see
// support/DevelopmentSet.h) written from that fold's recordings and classified by the daemon program
// with the model trained without that fold's families, so that every clip is heard by a model that never
// met its family. Scores per fold and pooled, with their spread. The data folder ($KADRO_FOLDS_DIR, else
// /work/audio-data) is the training script's: x/ holds the extracted packages, and its "folds" stage
// writes folds/fold-N with each fold's model folders and families.txt; absent (as in CI), it skips.
#include "Kadro2PanelDaemon/tests/support/DevelopmentSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>

namespace kadro::testing {
namespace {

fs::path foldsData() {
    const char* env = std::getenv("KADRO_FOLDS_DIR");
    return env && *env ? fs::path(env) : fs::path("/work/audio-data");
}

struct Fold {
    std::string name;
    fs::path models;
    std::set<std::string> families;
};

// The folds/fold-N folders that hold both model folders and a list of families, in the order of N.
std::vector<Fold> folds(const fs::path& data) {
    std::vector<Fold> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data / "folds", ec)) {
        const auto& folder = entry.path();
        if (!folder.filename().string().starts_with("fold-") ||
            !fs::is_regular_file(folder / "families.txt") ||
            !fs::is_directory(folder / "kelvrin_body.mlmodelc") ||
            !fs::is_directory(folder / "kelvrin_frontend.mlmodelc"))
            continue;
        Fold fold{folder.filename().string(), folder, {}};
        std::ifstream in(folder / "families.txt");
        for (std::string family; std::getline(in, family);)
            if (!family.empty()) fold.families.insert(family);
        out.push_back(std::move(fold));
    }
    std::sort(out.begin(), out.end(), [](const Fold& a, const Fold& b) {
        return std::stoi(a.name.substr(5)) < std::stoi(b.name.substr(5));
    });
    return out;
}

// The daemon program as installed in a prefix of the scratch folder, with the fold's models as its
// resources; a build-tree cache file there names the sources, for the resources the models are not.
void installWithModels(DaemonProgram& daemon, const Fold& fold) {
    const auto prefix = daemon.folder / "prefix";
    const auto program = prefix / "bin" / fs::path(daemon.program).filename();
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "kadro");
    std::error_code linked;
    fs::create_hard_link(daemon.program, program, linked);
    if (linked) fs::copy_file(daemon.program, program);
    for (const auto* name : {"kelvrin_body.mlmodelc", "kelvrin_frontend.mlmodelc"})
        fs::copy(fold.models / name, prefix / "share" / "kadro" / name, fs::copy_options::recursive);
    std::ofstream(prefix / "CMakeCache.txt") << "CMAKE_HOME_DIRECTORY:INTERNAL=" << build::sourceDir << "\n";
    daemon.program = program.string();
}

using Scores = std::map<std::string, devset::Score>;

// One line of the table: clips in the right folder, moves right / wrong, wrong per 100 clips, misfiled
// caught.
std::string row(const std::string& fold, const std::string& label, const devset::Score& s) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(3) << std::left << std::setw(9) << fold << std::setw(15) << label
        << s.right << "/" << s.clips << " (" << s.share() << ")  moves " << s.movesRight << " / "
        << s.movesWrong << "  wrong per 100 " << (s.clips ? 100.0 * s.movesWrong / s.clips : 0.0)
        << "  misfiled caught " << s.caught << " / " << s.misfiled << "\n";
    return out.str();
}

constexpr std::array labels{"uninformative", "editor", "reel"};

// Misfiled clips are on the editor-named AAFs and the reel.
devset::Score named(const Scores& scores) {
    devset::Score out;
    for (const auto* label : {"editor", "reel"})
        if (auto at = scores.find(label); at != scores.end()) out.add(at->second);
    return out;
}

std::string caughtRow(const std::string& fold, const Scores& scores) {
    const auto s = named(scores);
    std::ostringstream out;
    out << std::left << std::setw(9) << fold << "misfiled caught " << s.caught << " / " << s.misfiled
        << " (editor names and reel)\n";
    return out.str();
}

void expectTheWants(const std::string& fold, const Scores& scores) {
    SCOPED_TRACE(fold);
    const std::map<std::string, double> least{{"uninformative", 0.95}, {"editor", 0.95}, {"reel", 0.98}};
    for (const auto& [label, share] : least) {
        const auto at = scores.find(label);
        if (at == scores.end()) continue;
        EXPECT_GE(at->second.share(), share) << label;
        EXPECT_GE(at->second.movesRight, 9 * at->second.movesWrong) << label; // 9 moves in 10 right
    }
    if (auto blind = scores.find("uninformative"); blind != scores.end()) {
        EXPECT_LE(100 * blind->second.movesWrong, blind->second.clips); // 1 in 100 blind clips at most
    }
    const auto misfiled = named(scores);
    EXPECT_GE(2 * misfiled.caught, misfiled.misfiled); // at least half caught
}

constexpr std::size_t foldsAtOnce = 3;

// The fold's AAFs classified by a daemon with the fold's models: the scores by label and what to print.
std::pair<Scores, std::string> heardByItsModel(const fs::path& data, const Fold& fold) {
    SCOPED_TRACE(fold.name);
    const auto recordings = devset::recordings(data, [&fold](const devset::SourceRule& r) {
        return r.split == "train" && fold.families.contains(r.family);
    });
    std::ostringstream text;
    text << fold.name << " (";
    for (const auto& f : fold.families)
        text << " " << f;
    text << " ): recordings";
    for (const auto& [c, of] : recordings)
        text << " " << enumText(c) << " " << of.size();
    text << "\n";
    if (recordings.empty()) {
        ADD_FAILURE() << fold.name << ": no recordings of its families under " << (data / "x").string();
        return {};
    }
    DaemonProgram daemon;
    installWithModels(daemon, fold);
    auto scores = devset::classified(daemon, devset::aafs(recordings));
    for (const auto& [label, s] : scores)
        text << s.text(fold.name + " " + label);
    return {std::move(scores), text.str()};
}

TEST(FamilyFoldSet, EveryFoldHeardByAModelThatNeverMetIt) {
    const auto data = foldsData();
    const auto all = folds(data);
    if (!fs::is_directory(data / "x") || all.empty())
        GTEST_SKIP() << "family-fold data absent (" << (data / "x").string() << " and "
                     << (data / "folds").string()
                     << "/fold-N): run scripts/train-audio-model --data DIR (every stage, or "
                        "the stages through train, then folds) and set KADRO_FOLDS_DIR to DIR";

    // A few folds at a time, each its own daemon: the daemons mostly wait on the media they read.
    std::vector<std::future<std::pair<Scores, std::string>>> running;
    std::map<std::string, Scores> byFold;
    for (std::size_t i = 0; i < all.size(); ++i) {
        running.push_back(std::async(std::launch::async, heardByItsModel, data, all[i]));
        if (running.size() < foldsAtOnce && i + 1 < all.size()) continue;
        for (std::size_t k = 0; k < running.size(); ++k) {
            auto [scores, text] = running[k].get();
            std::cout << text;
            byFold[all[i + 1 - running.size() + k].name] = std::move(scores);
        }
        running.clear();
    }

    Scores pooled;
    std::map<std::string, std::pair<double, double>> spread; // least and greatest share over the folds
    std::cout
        << "\nfold     AAFs           clips in the right folder, moves right / wrong, misfiled caught\n";
    for (const auto& [fold, scores] : byFold) {
        for (const auto* label : labels) {
            const auto at = scores.find(label);
            if (at == scores.end()) continue;
            std::cout << row(fold, label, at->second);
            pooled[label].add(at->second);
            auto [range, fresh] = spread.try_emplace(label, at->second.share(), at->second.share());
            range->second = {std::min(range->second.first, at->second.share()),
                             std::max(range->second.second, at->second.share())};
        }
        std::cout << caughtRow(fold, scores);
    }
    for (const auto* label : labels)
        std::cout << row("pooled", label, pooled[label]) << "         over the folds " << spread[label].first
                  << " to " << spread[label].second << "\n";
    std::cout << caughtRow("pooled", pooled);

    for (const auto& [fold, scores] : byFold)
        expectTheWants(fold, scores);
    expectTheWants("pooled", pooled);
}

} // namespace
} // namespace kadro::testing
