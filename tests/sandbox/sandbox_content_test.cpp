/*
 * Checks that the shipped data folder loads, that the media it names exists, and that damaged data
 * is refused with an error naming the right file. Damage is done to a ContentCopy, a temporary
 * copy of the folder that a table row edits as JSON before Content::load reads it. The shipped
 * files themselves are just read.
 */
#include "kelo_sandbox/content.h"
#include "kelo_sandbox/media_files.h"
#include "kelo_sandbox/sandbox_options.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using kelo::sandbox::Content;
using kelo::sandbox::ContentError;
using kelo::sandbox::SandboxOptions;
using Json = nlohmann::ordered_json;

// A copy of the shipped data folder that a case may break before loading it.
class ContentCopy {
public:
    // The process id keeps test processes that run at the same time apart, and the removal clears
    // what an aborted run with the same id left behind. The copy takes the files directly in the
    // folder, not the contents of subfolders.
    ContentCopy()
        : dir_(std::filesystem::temp_directory_path() / ("kelo_sandbox_data_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::copy(SandboxOptions::defaultDataDir(), dir_);
    }
    ~ContentCopy() { std::filesystem::remove_all(dir_); }

    // Parses the file, lets the callback change it in place and writes it back. The output stream
    // is a temporary that closes at the end of its statement, so the file is complete before
    // anything loads it.
    void edit(const std::string& file, const std::function<void(Json&)>& change) const {
        Json data = Json::parse(std::ifstream(dir_ / file));
        change(data);
        std::ofstream(dir_ / file) << data.dump(2);
    }

    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// Returns a reference into the document so the caller's change lands in it. Nodes are found by id
// and not by position, within the first relief, and an unknown id throws, which fails the test
// instead of leaving the data unbroken.
Json& nodeOf(Json& relief, int id) {
    for (auto& node : relief["reliefs"][0]["nodes"]) {
        if (node["id"] == id)
            return node;
    }
    throw std::runtime_error("no node");
}

TEST(SandboxContentTest, TheShippedContentLoads) {
    const Content content = Content::load(SandboxOptions::defaultDataDir());
    EXPECT_FALSE(content.assessments.empty());
    EXPECT_FALSE(content.reliefs.empty());
    EXPECT_FALSE(content.templates.empty());
}

void collectMediaPaths(const Json& value, std::vector<std::string>& paths) {
    // A text counts when it begins with the media prefix, so a sentence that mentions such a path
    // is left out. Arrays and objects are both walked, at any depth.
    if (value.is_string() && value.get<std::string>().starts_with("/media/"))
        paths.push_back(value.get<std::string>());
    else if (value.is_structured())
        for (const auto& element : value)
            collectMediaPaths(element, paths);
}

TEST(SandboxContentTest, EveryMediaPathOfTheContentIsAFileOfTheMediaFolder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(SandboxOptions::defaultDataDir()))
        collectMediaPaths(Json::parse(std::ifstream(entry.path())), paths);
    // Without this check, content that names no media would pass the loop below untested.
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        // Drops the seven characters of "/media/", so "/media/info/a.png" is looked up as
        // "info/a.png" under the media folder.
        const auto file = kelo::sandbox::resolveMediaFile(SandboxOptions::defaultMediaDir(), path.substr(7));
        EXPECT_TRUE(file && std::filesystem::file_size(*file) > 0) << path;
    }
}

TEST(SandboxContentTest, BrokenContentIsRefusedNamingTheFile) {
    struct Row {
        std::string what;
        std::string file;
        std::function<void(Json&)> change; // none: the file is overwritten with broken JSON
    };
    // The edits address the shipped data by position and id. The non-const index operator of
    // nlohmann::json creates missing entries instead of failing, so a change to the shipped files
    // can turn an edit into a different kind of damage than its row describes.
    const std::vector<Row> rows = {
        {"an input kind the module cannot read", "assessments.json",
         [](Json& d) { d[0]["assessment_type"] = "Dropdown"; }},
        {"two assessments with one id", "assessments.json", [](Json& d) { d[1]["id"] = d[0]["id"]; }},
        {"a value filed under another assessment", "assessments.json",
         [](Json& d) { d[1]["available_assessment_values"][0]["assessment_id"] = 999; }},
        {"a relief step leading nowhere", "relief.json", [](Json& d) { nodeOf(d, 1)["next"][0]["to"] = 99; }},
        {"a relief page naming a missing exercise", "relief.json",
         [](Json& d) { nodeOf(d, 3)["page"]["id"] = 9999; }},
        {"a relief page of an unknown kind", "relief.json",
         [](Json& d) { nodeOf(d, 1)["page"]["type"] = "Video"; }},
        {"a branch with no way on for other answers", "relief.json",
         [](Json& d) { nodeOf(d, 2)["next"].erase(1); }},
        {"a relief end without an explicit null", "relief.json",
         [](Json& d) { nodeOf(d, 5)["next"][0].erase("to"); }},
        {"scoring for a missing assessment", "movement_health.json",
         [](Json& d) { d["scoring"][0]["assessment_id"] = 999; }},
        {"a flag that is no flag", "movement_health.json",
         [](Json& d) { d["scoring"][1]["values"]["1"] = "ORANGE"; }},
        {"a segment prescribing a missing exercise", "movement_health.json",
         [](Json& d) { d["body_segments"][0]["exercise_ids"][0] = 999; }},
        {"a template exercise that is missing", "workouts.json",
         [](Json& d) { d["templates"][0]["blocks"][0]["exercises"][0]["exercise_id"] = 999; }},
        {"a template exercise without a length", "workouts.json",
         [](Json& d) { d["templates"][0]["blocks"][0]["exercises"][0]["duration"] = 0; }},
        {"a focus the builder has no plan for", "workouts.json",
         [](Json& d) { d["attributes"]["Modality"].push_back("Yoga"); }},
        {"an exercise needing unknown equipment", "exercises.json",
         [](Json& d) { d["exercises"][0]["equipment"] = Json::array({42}); }},
        {"not JSON at all", "equipment.json", nullptr},
    };
    for (const auto& row : rows) {
        // Each row starts from a fresh copy, so the damage of one row cannot cause the refusal
        // expected of the next. The destructor removes the folder before the following row creates
        // it again.
        const ContentCopy copy;
        if (row.change)
            copy.edit(row.file, row.change);
        else
            std::ofstream(copy.dir() / row.file) << "[{";
        // Preparing the copy stays outside the try block, so an exception from an edit is not
        // taken for a refusal by the loader.
        try {
            Content::load(copy.dir());
            ADD_FAILURE() << row.what << " was accepted";
        } catch (const ContentError& error) {
            // The error must name the file that was edited. Scoring for the missing assessment 999
            // has to be blamed on movement_health.json, not on assessments.json.
            EXPECT_NE(std::string(error.what()).find(row.file), std::string::npos)
                << row.what << ": " << error.what();
        }
    }
}

} // namespace
