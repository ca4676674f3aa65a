/*
 * Turns planned blocks of exercises into the JSON of a workout. The blocks come either ready-made
 * from a template or from a user's choices, in which case a circuit is picked from the exercise
 * list and set between warm-up and cool-down. Both paths end in workoutJson(), so their results
 * have the same shape. Blocks carry only exercise ids, which are resolved against the content
 * while writing, so every planned id must exist there.
 */
#include "kelo_sandbox/workout_builder.h"

#include <algorithm>
#include <set>

namespace kelo::sandbox {

namespace {

template <class T>
bool contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The block name is repeated inside each exercise as well as on the block, and exercise_type is
// derived from isTimed so that the two can't disagree.
Json blockJson(const Content& content, const PlannedBlock& block) {
    Json exercises = Json::array();
    for (const auto& planned : block.exercises) {
        const Exercise& exercise = *content.findExercise(planned.exerciseId);
        exercises.push_back(Json{{"reps", planned.reps},
                                 {"rest", planned.rest},
                                 {"sets", planned.sets},
                                 {"duration", planned.duration},
                                 {"is_amrap", planned.isAmrap},
                                 {"is_timed", planned.isTimed},
                                 // Sent as text, as the service's own records carry it.
                                 {"exercise_id", std::to_string(exercise.id)},
                                 {"exercise_type", planned.isTimed ? "timed" : "reps"},
                                 {"exercise_data", exerciseDataJson(exercise, content)},
                                 {"block_name", block.name}});
    }
    return Json{{"exercises", exercises},
                {"block_name", block.name},
                {"number_of_repetitions", block.repetitions},
                {"block_description", block.description}};
}

// Ids are gathered in a set, then the content's equipment list is walked, so a label appears once
// however many exercises need it, in the order of that list. An id without an entry there adds no
// label.
std::vector<std::string> equipmentLabels(const Content& content, const std::vector<PlannedBlock>& blocks) {
    std::set<int> used;
    for (const auto& block : blocks) {
        for (const auto& planned : block.exercises) {
            const auto& needs = content.findExercise(planned.exerciseId)->equipment;
            used.insert(needs.begin(), needs.end());
        }
    }
    std::vector<std::string> labels;
    for (const auto& item : content.equipment) {
        if (used.contains(item["id"].get<int>()))
            labels.push_back(item["label"].get<std::string>());
    }
    return labels;
}

Json workoutJson(const Content& content, int workoutId, const std::string& stamp, const std::string& name,
                 const std::vector<PlannedBlock>& blocks, int duration, const std::string& modality,
                 const std::string& description, const std::string& areaOfBody) {
    Json blockList = Json::array();
    for (const auto& block : blocks)
        blockList.push_back(blockJson(content, block));
    return Json{
        {"id", workoutId},
        {"workout_template_body", Json{{"workout_name", name},
                                       {"workout_blocks", blockList},
                                       {"workout_duration", duration},
                                       {"workout_modality", modality},
                                       {"workout_description", description},
                                       {"workout_area_of_body", areaOfBody},
                                       {"required_equipment_labels", equipmentLabels(content, blocks)}}},
        {"partner_id", content.partnerId},
        {"created_at", stamp},
        {"updated_at", stamp}};
}

// An exercise needs all of its equipment to be owned. With an empty list all_of is true, so
// body-weight exercises pass even for a user who owns nothing.
bool usable(const Exercise& exercise, const std::vector<int>& equipment) {
    return std::all_of(exercise.equipment.begin(), exercise.equipment.end(),
                       [&](int id) { return contains(equipment, id); });
}

// Takes the block by value so that the shared plan in the content keeps its exercises. The result
// may be empty; the caller drops such blocks.
PlannedBlock withoutMissingEquipment(const Content& content, PlannedBlock block,
                                     const std::vector<int>& equipment) {
    std::erase_if(block.exercises, [&](const PlannedExercise& planned) {
        return !usable(*content.findExercise(planned.exerciseId), equipment);
    });
    return block;
}

// Needs at least one size. With sizes for 10, 20 and 30 minutes, 25 finds 30 as the first larger
// key and steps back to 20; 20 itself also gives 20, and 5 finds 10 at the start, where there is
// nothing to step back to.
const SizePlan& sizeFor(const Content& content, int minutes) {
    // The largest planned size that fits in the session, or the smallest one.
    auto fits = content.builder.sizes.upper_bound(minutes);
    if (fits == content.builder.sizes.begin())
        return fits->second;
    return std::prev(fits)->second;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty())
            text += separator;
        text += part;
    }
    return text;
}

} // namespace

Json workoutFromTemplate(const Content& content, const WorkoutTemplatePlan& plan, int workoutId,
                         const std::string& stamp) {
    const Json& listing = plan.listing;
    return workoutJson(content, workoutId, stamp, listing["name"].get<std::string>(), plan.blocks,
                       listing["duration"].get<int>(), listing["modality"].get<std::string>(),
                       listing["description"].get<std::string>(), listing["area_of_body"].get<std::string>());
}

// Fills in missing choices, picks exercises, wraps them in a circuit and adds the warm-up and
// cool-down that the equipment allows.
Json workoutFromChoices(const Content& content, const BuilderChoices& choices, int workoutId,
                        const std::string& stamp) {
    const Json& attributes = content.templateAttributes;
    // The first listed attribute is the default. value_or() evaluates its argument even when a
    // choice was made, so all three lists need a first entry in any case.
    const int minutes = choices.duration.value_or(attributes["Duration"][0].get<int>());
    const std::string area = choices.areaOfBody.value_or(attributes["Area_of_body"][0].get<std::string>());
    const std::string modality = choices.modality.value_or(attributes["Modality"][0].get<std::string>());
    const SizePlan& size = sizeFor(content, minutes);
    const bool anyArea = area == "Full Body";

    std::vector<const Exercise*> picked;
    const auto pick = [&](auto&& accepts) {
        // Two passes: exercises for the user's own equipment before body-weight ones.
        for (bool wantsEquipment : {true, false}) {
            // Walks the content in order, so the same choices give the same workout. The size is
            // checked before each candidate, which makes later pick() calls do nothing once the
            // circuit is full. Exercises without modalities never enter the circuit, whichever
            // filter is passed.
            for (const auto& exercise : content.exercises) {
                if (static_cast<int>(picked.size()) >= size.exercises)
                    return;
                if (exercise.modalities.empty() || !usable(exercise, choices.equipment) ||
                    exercise.equipment.empty() == wantsEquipment || contains(picked, &exercise) ||
                    !accepts(exercise))
                    continue;
                picked.push_back(&exercise);
            }
        }
    };
    const auto inArea = [&](const Exercise& e) { return anyArea || contains(e.areas, area); };
    // The filters loosen step by step, and picked carries over between them. For a size of 5, if 3
    // exercises match area and modality, the next call adds up to 2 from the area alone, and the
    // last fills what remains from any area. Equipment stays a hard limit throughout, so the
    // circuit can still end up short or empty.
    pick([&](const Exercise& e) { return inArea(e) && contains(e.modalities, modality); });
    pick(inArea);
    pick([](const Exercise&) { return true; });

    // The modality must have a plan here, as its timing and repetitions apply to every exercise of
    // the circuit, even those picked without matching it.
    const ModalityPlan& style = content.builder.modalities.at(modality);
    PlannedBlock circuit{.name = modality + " Circuit",
                         .description = "Work through the circuit " + std::to_string(size.rounds) +
                                        " times, resting between moves.",
                         .repetitions = size.rounds,
                         .exercises = {}};
    for (const Exercise* exercise : picked) {
        // One set each, because the block's repetitions supply the volume: 3 rounds mean each move
        // is done 3 times.
        circuit.exercises.push_back({.exerciseId = exercise->id,
                                     .duration = style.duration,
                                     .reps = style.reps,
                                     .sets = 1,
                                     .rest = style.rest,
                                     .isTimed = style.isTimed,
                                     .isAmrap = style.isAmrap});
    }

    std::vector<PlannedBlock> blocks;
    // The order of this list is the order of the workout. Blocks left without exercises are
    // skipped, the circuit included. Each is copied out because list elements are const and could
    // not be moved from.
    for (PlannedBlock block :
         {withoutMissingEquipment(content, content.builder.warmUp, choices.equipment), circuit,
          withoutMissingEquipment(content, content.builder.coolDown, choices.equipment)}) {
        if (!block.exercises.empty())
            blocks.push_back(std::move(block));
    }

    std::vector<std::string> owned;
    for (int id : choices.equipment)
        owned.push_back(content.equipmentLabel(id));
    const std::string description = "Built from your answers: " + area + ", " + modality + ", " +
                                    (owned.empty() ? std::string("no equipment") : joined(owned, ", ")) + ".";
    // Title and duration use the minutes asked for, not the size they were matched to: 25 minutes
    // planned with the 20-minute size still reads "25-Minute".
    return workoutJson(content, workoutId, stamp,
                       std::to_string(minutes) + "-Minute " + area + " " + modality, blocks, minutes,
                       modality, description, area);
}

} // namespace kelo::sandbox
