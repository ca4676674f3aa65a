/*
 * Loads the sandbox's content from a folder of JSON files, checks it while reading, and turns
 * exercises into the JSON shapes of the API. Content::load runs the loaders in a fixed order,
 * because later files name ids from earlier ones: scoring needs assessments and exercises, relief
 * flows need both as well, and workouts need exercises. They all fill the same Content, partly
 * with typed structs and partly with the JSON kept whole. The Reader class does the type checks,
 * and any problem ends the load with a ContentError.
 */
#include "kelo_sandbox/content.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace kelo::sandbox {

namespace {

// These spellings are compared exactly, so "Green" is refused. The flags also serve as the list of
// keys that the point and exercise tables must have.
const std::set<std::string> kFlags = {"GREEN", "YELLOW", "RED"};
const std::set<std::string> kPageTypes = {"Assessment", "Prescription", "Infographic", "InfoPage"};
const std::set<std::string> kAssessmentTypes = {"Drop-down", "Video-Slider", "Multiple Choice",
                                                "Discrete slider"};

// Reading a file of content: every failure names the file and the member, so a typo in
// the data is found at start-up rather than as a puzzling answer later.
class Reader {
public:
    // Keeps a reference to the value, not a copy. The parsed document must outlive its readers and
    // stay unchanged while they are in use.
    Reader(std::string file, const Json& value, std::string where = {})
        : file_(std::move(file))
        , value_(value)
        , where_(std::move(where)) {}

    // Builds the message from the path collected on the way down, for example "relief.json at
    // reliefs[0].nodes[2].next: expected an array". At the root the path is empty and the " at "
    // part is left out.
    [[noreturn]] void fail(const std::string& problem) const {
        throw ContentError(file_ + (where_.empty() ? "" : " at " + where_) + ": " + problem);
    }

    const Json& value() const { return value_; }

    // Fails when the key is absent, but a key with the value null is found and returned. has()
    // treats both as missing, and loadRelief relies on the difference.
    Reader member(const std::string& key) const {
        if (!value_.is_object())
            fail("expected an object");
        const auto found = value_.find(key);
        if (found == value_.end())
            fail("missing \"" + key + "\"");
        return Reader(file_, *found, where_.empty() ? key : where_ + "." + key);
    }

    // False for null and for a value that is not an object, so the ...Or() readers use their
    // fallback in those cases.
    bool has(const std::string& key) const {
        return value_.is_object() && value_.contains(key) && !value_.at(key).is_null();
    }

    // A number written with a decimal point is refused: 30 passes, 30.0 does not.
    int integer() const {
        if (!value_.is_number_integer())
            fail("expected an integer");
        return value_.get<int>();
    }

    bool boolean() const {
        if (!value_.is_boolean())
            fail("expected a boolean");
        return value_.get<bool>();
    }

    std::string text() const {
        if (!value_.is_string())
            fail("expected a string");
        return value_.get<std::string>();
    }

    // The readers returned refer to the array's own elements, and the index becomes part of their
    // path, as in "exercises[4]".
    std::vector<Reader> elements() const {
        if (!value_.is_array())
            fail("expected an array");
        std::vector<Reader> list;
        for (std::size_t i = 0; i < value_.size(); ++i)
            list.emplace_back(file_, value_[i], where_ + "[" + std::to_string(i) + "]");
        return list;
    }

    std::vector<int> integers() const {
        std::vector<int> list;
        for (const auto& element : elements())
            list.push_back(element.integer());
        return list;
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> list;
        for (const auto& element : elements())
            list.push_back(element.text());
        return list;
    }

    // The fallback stands in for an absent or null member. One that is present with the wrong type
    // still fails, so a typo in a value does not pass as the default.
    int integerOr(const std::string& key, int fallback) const {
        return has(key) ? member(key).integer() : fallback;
    }
    bool booleanOr(const std::string& key, bool fallback) const {
        return has(key) ? member(key).boolean() : fallback;
    }
    std::string textOr(const std::string& key, std::string fallback) const {
        return has(key) ? member(key).text() : std::move(fallback);
    }

private:
    std::string file_;
    const Json& value_;
    std::string where_;
};

// Turns parse errors into ContentError, so callers have one type to catch for an unreadable file,
// broken JSON and wrong content.
Json readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentError(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Json::parse(text.str());
    } catch (const nlohmann::json::parse_error& error) {
        throw ContentError(path.string() + ": not JSON: " + error.what());
    }
}

// Fills in what an entry leaves out. One with just exercise_id 7 and duration 30 becomes one set
// with 0 reps and a rest of 10, and counts as timed. With "reps": 12 it counts as untimed, unless
// "is_timed" says otherwise.
PlannedExercise readPlannedExercise(const Reader& entry) {
    PlannedExercise planned;
    planned.exerciseId = entry.member("exercise_id").integer();
    planned.duration = entry.member("duration").integer();
    planned.reps = entry.integerOr("reps", 0);
    planned.sets = entry.integerOr("sets", 1);
    planned.rest = entry.integerOr("rest", 10);
    planned.isTimed = entry.booleanOr("is_timed", planned.reps == 0);
    planned.isAmrap = entry.booleanOr("is_amrap", false);
    if (planned.duration <= 0)
        entry.fail("an exercise needs a duration above 0 seconds: the player counts it down");
    return planned;
}

// A block lists its exercises in full under "exercises", or just their ids under "exercise_ids".
// When both are there the full list wins.
PlannedBlock readBlock(const Reader& block) {
    PlannedBlock planned;
    planned.name = block.member("block_name").text();
    planned.description = block.textOr("block_description", "");
    planned.repetitions = block.integerOr("number_of_repetitions", 1);
    if (block.has("exercises")) {
        for (const auto& entry : block.member("exercises").elements())
            planned.exercises.push_back(readPlannedExercise(entry));
    } else if (block.has("exercise_ids")) {
        // In the short form the block's one duration goes to each exercise, and the other fields
        // keep the struct's defaults. A block with ids [4, 9] and duration 40 gives two exercises
        // of 40.
        for (const auto& id : block.member("exercise_ids").elements())
            planned.exercises.push_back(
                {.exerciseId = id.integer(), .duration = block.member("duration").integer()});
    }
    // A block with neither list also ends here, since its exercises are still empty.
    if (planned.exercises.empty() || planned.repetitions < 1)
        block.fail("a block needs exercises and at least one repetition");
    return planned;
}

// Keeps both documents as JSON and reads through them just to check them. The lookups by id later
// index into this JSON without checks of their own, so what they use must be proven here.
void loadAssessments(Content& content, const std::filesystem::path& dir) {
    const std::string file = "assessments.json";
    content.assessments = readFile(dir / file);
    std::set<int> ids;
    for (const auto& assessment : Reader(file, content.assessments).elements()) {
        const int id = assessment.member("id").integer();
        if (!ids.insert(id).second)
            assessment.fail("assessment id " + std::to_string(id) + " appears twice");
        if (!kAssessmentTypes.contains(assessment.member("assessment_type").text()))
            assessment.fail("unknown assessment_type");
        // The results are dropped on purpose: the calls throw when a member is missing or has the
        // wrong type.
        assessment.member("label").text();
        assessment.member("description").text();
        assessment.member("is_bilateral").boolean();
        assessment.member("cues").texts();
        // Each value repeats the id of its assessment, and the two must agree.
        for (const auto& value : assessment.member("available_assessment_values").elements()) {
            if (value.member("assessment_id").integer() != id)
                value.fail("assessment_id differs from the assessment it belongs to");
            value.member("value").text();
        }
    }

    const std::string dimensionsFile = "assessments_dimensions.json";
    content.dimensions = readFile(dir / dimensionsFile);
    const Reader dimensions(dimensionsFile, content.dimensions);
    for (const auto& category : dimensions.member("assessment_categories").elements()) {
        for (const auto& serie : category.member("assessment_series").elements())
            serie.member("thumbnail_url").text();
    }
}

// Converts the catalogue into Exercise structs; the JSON itself goes away when the function ends.
// Equipment ids are taken as they are, because the equipment list is loaded later and loadWorkouts
// checks them against it.
void loadExercises(Content& content, const std::filesystem::path& dir) {
    const std::string file = "exercises.json";
    const Json catalogue = readFile(dir / file);
    const Reader root(file, catalogue);
    content.catalogueDate = root.member("updated_at").text();
    std::set<int> ids;
    for (const auto& entry : root.member("exercises").elements()) {
        Exercise exercise;
        exercise.id = entry.member("id").integer();
        if (!ids.insert(exercise.id).second)
            entry.fail("exercise id " + std::to_string(exercise.id) + " appears twice");
        exercise.name = entry.member("name").text();
        exercise.isBilateral = entry.member("is_bilateral").boolean();
        exercise.recommendedDuration = entry.member("recommended_duration").integer();
        exercise.video = entry.textOr("video", "");
        exercise.image = entry.textOr("image", "");
        exercise.audioName = entry.textOr("audio_name", "");
        exercise.audioCue = entry.textOr("audio_cue", "");
        for (const auto& cue : entry.member("cues").elements())
            exercise.cues.emplace_back(cue.member("id").integer(), cue.member("label").text());
        // Tags, equipment, areas and modalities may be absent or null and are then empty lists,
        // while the cues above are required.
        exercise.tags = entry.has("tags") ? entry.member("tags").texts() : std::vector<std::string>{};
        exercise.equipment =
            entry.has("equipment") ? entry.member("equipment").integers() : std::vector<int>{};
        exercise.areas = entry.has("areas") ? entry.member("areas").texts() : std::vector<std::string>{};
        exercise.modalities =
            entry.has("modalities") ? entry.member("modalities").texts() : std::vector<std::string>{};
        content.exercises.push_back(std::move(exercise));
    }
}

// Must run after the assessments and exercises are loaded, since segments and scoring entries are
// checked against them by id.
void loadMovementHealth(Content& content, const std::filesystem::path& dir) {
    const std::string file = "movement_health.json";
    const Json data = readFile(dir / file);
    const Reader root(file, data);
    // The reader made here is temporary, but value() refers into `data`, which lives until the
    // function returns, so the loop may go on using it.
    for (const auto& [flag, points] : root.member("flag_points").value().items()) {
        if (!kFlags.contains(flag) || !points.is_number_integer())
            root.member("flag_points").fail("flag points are GREEN, YELLOW or RED with an integer");
        content.flagPoints[flag] = points.get<int>();
    }
    // Unknown names were refused in the loop and a map holds a key once, so equal sizes mean that
    // every flag is present.
    if (content.flagPoints.size() != kFlags.size())
        root.member("flag_points").fail("every flag needs its points");
    for (const auto& flag : kFlags)
        content.exercisesPerFlag[flag] = root.member("exercises_per_flag").member(flag).integer();

    // Collected so that the scoring entries below can be checked; the segments must therefore be
    // read first.
    std::set<int> segmentIds;
    for (const auto& entry : root.member("body_segments").elements()) {
        BodySegment segment{.id = entry.member("id").integer(),
                            .label = entry.member("label").text(),
                            .exerciseIds = entry.member("exercise_ids").integers()};
        for (int exerciseId : segment.exerciseIds) {
            if (!content.findExercise(exerciseId))
                entry.fail("unknown exercise " + std::to_string(exerciseId));
        }
        segmentIds.insert(segment.id);
        content.bodySegments.push_back(std::move(segment));
    }

    for (const auto& entry : root.member("scoring").elements()) {
        AssessmentScoring scoring;
        scoring.assessmentId = entry.member("assessment_id").integer();
        if (!content.findAssessment(scoring.assessmentId))
            entry.fail("unknown assessment " + std::to_string(scoring.assessmentId));
        scoring.bodySegmentIds = entry.member("body_segment_ids").integers();
        for (int segmentId : scoring.bodySegmentIds) {
            if (!segmentIds.contains(segmentId))
                entry.fail("unknown body segment " + std::to_string(segmentId));
        }
        // Maps an answer's text to a flag. An entry may have "values", "ranges" or both, but at
        // least one of them must give a result.
        if (entry.has("values")) {
            for (const auto& [value, flag] : entry.member("values").value().items()) {
                if (!flag.is_string() || !kFlags.contains(flag.get<std::string>()))
                    entry.member("values").fail("each value maps to GREEN, YELLOW or RED");
                scoring.byValue[value] = flag.get<std::string>();
            }
        }
        if (entry.has("ranges")) {
            for (const auto& range : entry.member("ranges").elements()) {
                // A range without "to", or with null there, keeps an empty `to` rather than a
                // made-up number: from 5 with status RED loads as 5 and no end.
                ScoreRange scored{.from = range.member("from").integer(),
                                  .to = std::nullopt,
                                  .status = range.member("status").text()};
                if (range.has("to"))
                    scored.to = range.member("to").integer();
                if (!kFlags.contains(scored.status))
                    range.fail("status is GREEN, YELLOW or RED");
                scoring.ranges.push_back(scored);
            }
        }
        if (scoring.byValue.empty() && scoring.ranges.empty())
            entry.fail("scoring needs \"values\" or \"ranges\"");
        content.scoring.push_back(std::move(scoring));
    }
}

// Reads the info pages first, because nodes of type InfoPage are checked against them. Assessments
// and exercises must have been loaded before for the same reason.
void loadRelief(Content& content, const std::filesystem::path& dir) {
    const std::string file = "relief.json";
    const Json data = readFile(dir / file);
    const Reader root(file, data);
    for (const auto& page : root.member("info_pages").elements()) {
        const int id = page.member("id").integer();
        if (content.infoPages.contains(id))
            page.fail("info page " + std::to_string(id) + " appears twice");
        content.infoPages[id] = page.value();
    }
    for (const auto& entry : root.member("reliefs").elements()) {
        Relief relief{.id = entry.member("id").integer(),
                      .name = entry.member("name").text(),
                      .start = entry.member("start").integer(),
                      .nodes = {}};
        for (const auto& nodeEntry : entry.member("nodes").elements()) {
            // The page is kept as JSON; the reader below checks its type and id without changing
            // it.
            ReliefNode node{
                .id = nodeEntry.member("id").integer(), .page = nodeEntry.member("page").value(), .next = {}};
            if (node.id <= 0)
                nodeEntry.fail("node ids start at 1: the first request of a flow names node 0");
            const Reader page = nodeEntry.member("page");
            const std::string type = page.member("type").text();
            const int pageId = page.member("id").integer();
            if (!kPageTypes.contains(type))
                page.fail("unknown page type " + type);
            // An Infographic has no list to be looked up in. Its id must still be an integer, but
            // it is not compared with anything.
            if ((type == "Assessment" && !content.findAssessment(pageId)) ||
                (type == "Prescription" && !content.findExercise(pageId)) ||
                (type == "InfoPage" && !content.infoPages.contains(pageId)))
                page.fail("the page names an unknown " + type + " " + std::to_string(pageId));
            // A rule without "when" keeps an empty assessmentId, which marks it as applying to
            // every answer. The check after the loop looks for that mark.
            for (const auto& ruleEntry : nodeEntry.member("next").elements()) {
                ReliefRule rule;
                if (ruleEntry.has("when")) {
                    const Reader when = ruleEntry.member("when");
                    rule.assessmentId = when.member("assessment_id").integer();
                    rule.values = when.member("values").texts();
                }
                // has() is false both for a missing "to" and for null. The else branch tells them
                // apart: member() throws for the first and returns for the second, leaving rule.to
                // empty.
                if (ruleEntry.has("to"))
                    rule.to = ruleEntry.member("to").integer();
                else
                    ruleEntry.member("to"); // present as null: the flow ends here
                node.next.push_back(std::move(rule));
            }
            // A node whose only rule has no "when" passes. One whose last rule still has a
            // condition is refused, as an answer matching no rule would have nowhere to go.
            if (node.next.empty() || node.next.back().assessmentId)
                nodeEntry.fail("the last rule of \"next\" must have no \"when\", so every answer leads on");
            relief.nodes[node.id] = std::move(node);
        }
        if (!relief.nodes.contains(relief.start))
            entry.fail("the start node is not in the graph");
        // Checked once all nodes are in, because a rule may lead to a node that stands further
        // down in the file. A node may lead back to an earlier one.
        for (const auto& [id, node] : relief.nodes) {
            for (const auto& rule : node.next) {
                if (rule.to && !relief.nodes.contains(*rule.to))
                    entry.fail("node " + std::to_string(id) + " leads to unknown node " +
                               std::to_string(*rule.to));
            }
        }
        content.reliefs[relief.id] = std::move(relief);
    }
}

// Must run after loadExercises: it checks the equipment of every exercise and looks up the
// exercises that templates name.
void loadWorkouts(Content& content, const std::filesystem::path& dir) {
    const std::string equipmentFile = "equipment.json";
    content.equipment = readFile(dir / equipmentFile);
    for (const auto& item : Reader(equipmentFile, content.equipment).elements()) {
        item.member("id").integer();
        item.member("label").text();
    }
    for (const auto& exercise : content.exercises) {
        for (int id : exercise.equipment) {
            // equipmentLabel() answers an unknown id with an empty text, so an item whose label is
            // empty counts as unknown here too.
            if (content.equipmentLabel(id).empty())
                throw ContentError("exercises.json: exercise " + std::to_string(exercise.id) +
                                   " needs unknown equipment " + std::to_string(id));
        }
    }

    const std::string file = "workouts.json";
    const Json data = readFile(dir / file);
    const Reader root(file, data);
    // The attributes are kept whole as JSON. The three calls after it check that the lists are
    // there and hold the right types.
    content.templateAttributes = root.member("attributes").value();
    root.member("attributes").member("Modality").texts();
    root.member("attributes").member("Duration").integers();
    root.member("attributes").member("Area_of_body").texts();

    const Reader builder = root.member("builder");
    for (const auto& [name, plan] : builder.member("modalities").value().items()) {
        // The loop walks the raw JSON, so this reader is built by hand and given its full path.
        // Without it an error would not say which modality is wrong.
        const Reader entry(file, plan, "builder.modalities." + name);
        content.builder.modalities[name] = ModalityPlan{.duration = entry.member("duration").integer(),
                                                        .reps = entry.integerOr("reps", 0),
                                                        .rest = entry.integerOr("rest", 10),
                                                        .isTimed = entry.member("is_timed").boolean(),
                                                        .isAmrap = entry.booleanOr("is_amrap", false)};
    }
    // Every modality on offer needs a plan to build from. A plan for a modality that is not on
    // offer is accepted.
    for (const auto& modality : root.member("attributes").member("Modality").texts()) {
        if (!content.builder.modalities.contains(modality))
            builder.member("modalities").fail("no plan for the modality " + modality);
    }
    // Keyed by minutes: an entry with minutes 20, exercises 5 and rounds 3 becomes sizes[20] with
    // 5 and 3.
    for (const auto& size : builder.member("sizes").elements()) {
        content.builder.sizes[size.member("minutes").integer()] = SizePlan{
            .exercises = size.member("exercises").integer(), .rounds = size.member("rounds").integer()};
    }
    if (content.builder.sizes.empty())
        builder.member("sizes").fail("at least one size is needed");
    // readBlock() checks the form of a block but not its exercise ids. For these two blocks
    // checkBuilderExercises() does that at the end of the load; for templates the loop below does.
    content.builder.warmUp = readBlock(builder.member("warm_up"));
    content.builder.coolDown = readBlock(builder.member("cool_down"));

    for (const auto& entry : root.member("templates").elements()) {
        WorkoutTemplatePlan plan;
        for (const auto& block : entry.member("blocks").elements())
            plan.blocks.push_back(readBlock(block));
        // Counts the planned entries and not their repetitions: blocks of 3 and 2 exercises give 5
        // however often they repeat. Equipment goes through a set, so exercises needing [3, 1] and
        // [1] list as [1, 3].
        int exerciseCount = 0;
        std::set<int> equipmentNeeded;
        for (const auto& block : plan.blocks) {
            exerciseCount += static_cast<int>(block.exercises.size());
            for (const auto& planned : block.exercises) {
                const Exercise* exercise = content.findExercise(planned.exerciseId);
                if (!exercise)
                    entry.fail("unknown exercise " + std::to_string(planned.exerciseId));
                equipmentNeeded.insert(exercise->equipment.begin(), exercise->equipment.end());
            }
        }
        // Counted from the blocks, so the listing always agrees with the workout it generates.
        plan.listing =
            Json{{"id", entry.member("id").integer()},
                 {"name", entry.member("name").text()},
                 {"num_exercises", exerciseCount},
                 {"link_to_image", entry.textOr("link_to_image", "")},
                 {"modality", entry.member("modality").text()},
                 {"duration", entry.member("duration").integer()},
                 {"area_of_body", entry.textOr("area_of_body", "")},
                 {"equipment_needed", std::vector<int>(equipmentNeeded.begin(), equipmentNeeded.end())},
                 {"tags", entry.has("tags") ? entry.member("tags").texts() : std::vector<std::string>{}},
                 {"description", entry.textOr("description", "")}};
        // Looked up before the plan is added; afterwards it would find itself and every template
        // would count as a duplicate.
        if (content.findTemplate(plan.listing["id"].get<int>()))
            entry.fail("template id appears twice");
        content.templates.push_back(std::move(plan));
    }
}

// The readers are gone by now, so the message is put together by hand and names the block instead
// of a path.
void checkBuilderExercises(const Content& content) {
    for (const auto* block : {&content.builder.warmUp, &content.builder.coolDown}) {
        for (const auto& planned : block->exercises) {
            if (!content.findExercise(planned.exerciseId))
                throw ContentError("workouts.json: builder block " + block->name +
                                   " names unknown exercise " + std::to_string(planned.exerciseId));
        }
    }
}

} // namespace

// Returns a pointer into the loaded JSON, or null for an unknown id. It stays valid as long as the
// assessments are not changed. Indexing "id" on constant JSON needs the key to exist, which
// loadAssessments has made sure of.
const Json* Content::findAssessment(int id) const {
    for (const auto& assessment : assessments) {
        if (assessment["id"].get<int>() == id)
            return &assessment;
    }
    return nullptr;
}

// The pointer leads into the vector, so adding an exercise may invalidate it. The loaders that use
// it run after the list is complete.
const Exercise* Content::findExercise(int id) const {
    const auto found =
        std::find_if(exercises.begin(), exercises.end(), [id](const Exercise& e) { return e.id == id; });
    return found == exercises.end() ? nullptr : &*found;
}

const WorkoutTemplatePlan* Content::findTemplate(int id) const {
    const auto found =
        std::find_if(templates.begin(), templates.end(),
                     [id](const WorkoutTemplatePlan& plan) { return plan.listing["id"].get<int>() == id; });
    return found == templates.end() ? nullptr : &*found;
}

// Returns an empty string for an unknown id instead of failing. loadWorkouts depends on that to
// find exercises with unknown equipment.
std::string Content::equipmentLabel(int id) const {
    for (const auto& item : equipment) {
        if (item["id"].get<int>() == id)
            return item["label"].get<std::string>();
    }
    return {};
}

// Returns complete content or throws. The order of the calls matters: moving a loader ahead of one
// whose ids it looks up would make valid files fail as naming unknown entries.
Content Content::load(const std::filesystem::path& dataDir) {
    if (!std::filesystem::is_directory(dataDir))
        throw ContentError(dataDir.string() + ": no such data folder");
    Content content;
    loadAssessments(content, dataDir);
    loadExercises(content, dataDir);
    loadMovementHealth(content, dataDir);
    loadRelief(content, dataDir);
    loadWorkouts(content, dataDir);
    checkBuilderExercises(content);
    const Json configuration = readFile(dataDir / "sdk_configuration.json");
    // Just the outer type is checked; the members are passed on as they are.
    if (!configuration.is_object())
        throw ContentError("sdk_configuration.json: expected an object");
    content.configuration = configuration;
    return content;
}

// The shape used for a prescribed exercise. Its media keys have no "_url" ending, and it leaves
// out tags and equipment, so it is not interchangeable with exerciseDataJson().
Json prescribedExerciseJson(const Exercise& exercise) {
    // Starts as an array because a default Json is null: an exercise without cues must give [] and
    // not null.
    Json cues = Json::array();
    for (const auto& [id, label] : exercise.cues)
        cues.push_back(Json{{"id", id}, {"exercise_id", exercise.id}, {"label", label}});
    return Json{{"id", exercise.id},
                {"name", exercise.name},
                {"is_bilateral", exercise.isBilateral},
                {"recommended_duration", exercise.recommendedDuration},
                {"exercise_video", exercise.video},
                {"exercise_image", exercise.image},
                {"exercise_audio_cue", exercise.audioCue},
                {"exercise_audio_name", exercise.audioName},
                {"exercise_cues", cues}};
}

// The fuller shape, with tags, equipment and dated cues. It takes the content as well, since an
// exercise stores just equipment ids and the labels have to be looked up.
Json exerciseDataJson(const Exercise& exercise, const Content& content) {
    Json equipment = Json::array();
    for (int id : exercise.equipment)
        equipment.push_back(Json{{"id", id}, {"label", content.equipmentLabel(id)}});
    Json cues = Json::array();
    for (const auto& [id, label] : exercise.cues) {
        // Cues have no dates of their own, so both stamps are the catalogue's "updated_at" and are
        // the same for all cues.
        cues.push_back(Json{{"id", id},
                            {"exercise_id", exercise.id},
                            {"label", label},
                            {"created_at", content.catalogueDate},
                            {"updated_at", content.catalogueDate}});
    }
    return Json{{"id", exercise.id},
                {"name", exercise.name},
                {"is_bilateral", exercise.isBilateral},
                {"tags", exercise.tags},
                {"recommended_duration", exercise.recommendedDuration},
                {"exercise_video_url", exercise.video},
                {"exercise_image_url", exercise.image},
                {"exercise_equipment", equipment},
                {"exercise_cues", cues},
                {"exercise_audio_cue_url", exercise.audioCue},
                {"exercise_audio_name_url", exercise.audioName}};
}

} // namespace kelo::sandbox
