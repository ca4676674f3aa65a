/*
 * Maps the builder's questions to the values the page draws and passes taps and the build press
 * on. A tap arrives as two ids, is matched against the current questions and goes to the input
 * notifier, whose new state returns through the watch in buildState(). A build press drops the
 * selected template and the earlier workout before it opens the loading page, which then has to
 * load from the answers.
 */
#include "kelo_components/features/workout/presentation/workout_buildr/session_builder_page_model.h"

#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_input_controller.h"
#include "kelo_components/features/workout/presentation/workout_buildr/buildr_session_loading_controller.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/persistence/module_keys.h"

namespace kelo::workout {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QVariantMap SessionBuilderPageModel::buildState() {
    const auto questions = watch(buildrSessionInputControllerProvider);
    if (questions.isLoading())
        return {{"phase", "loading"}};
    if (questions.hasError() || !questions.hasValue())
        return {{"phase", "error"}};

    QVariantList shown;
    // Answered in order: a tile opens only once the question before it has an answer.
    bool previousAnswered = true;
    for (const WorkoutQuestion& question : questions.value()) {
        QVariantList answers;
        for (const QuestionAnswer& answer : question.answers) {
            answers.append(QVariantMap{
                {"id", answer.id}, {"description", qs(answer.description)}, {"selected", answer.selected}});
        }
        const bool answered = !question.answersSelected.empty();
        shown.append(QVariantMap{{"id", question.id},
                                 {"type", qs(question.type)},
                                 {"icon", qs(question.icon)},
                                 {"question", qs(question.question)},
                                 {"answersSelected", qs(question.answersSelected)},
                                 {"answered", answered},
                                 {"enabled", previousAnswered},
                                 {"multipleChoice", question.multipleChoice},
                                 {"answers", answers}});
        // Only the question directly before counts. With time answered and equipment not, the
        // first two tiles are enabled and the last two are not. If time is cleared after all four
        // were answered, equipment closes while body area stays enabled.
        previousAnswered = answered;
    }
    return {{"phase", "data"},
            {"questions", shown},
            {"buildEnabled", watch(validWorkoutBuildrProvider)},
            {"listKey", QStringLiteral("list-questions-%1").arg(m_builds)}};
}

void SessionBuilderPageModel::toggleAnswer(int questionId, int answerId) {
    if (!isAttached())
        return;
    const auto questions = read(buildrSessionInputControllerProvider);
    if (questions.isLoading() || !questions.hasValue())
        return;
    // Needs both ids, since answer ids repeat between questions. A pair that matches nothing
    // changes nothing. The stored answer is passed on, because toggledAnswer() relies on its
    // selected flag from before the tap.
    for (const WorkoutQuestion& question : questions.value()) {
        if (question.id != questionId)
            continue;
        for (const QuestionAnswer& answer : question.answers) {
            if (answer.id == answerId) {
                notifier(buildrSessionInputControllerProvider)->toggleAnswer(answer, question.multipleChoice);
                return;
            }
        }
    }
}

void SessionBuilderPageModel::buildSession() {
    // Checks validity again instead of relying on the button being disabled, so a call with open
    // questions starts nothing.
    if (!isAttached() || !read(validWorkoutBuildrProvider))
        return;
    // The counter is a plain member that no watch observes, so rebuild() is needed to publish the
    // new key. The first build changes it from "list-questions-0" to "list-questions-1".
    ++m_builds;
    rebuild();
    // Neither a mini picked earlier nor the host's workout may stand in for the answers.
    container().invalidate(components::selectedWorkoutIdProvider);
    // Must come before the push, or the loading page could find the previous workout already there
    // and move straight on to it.
    container().invalidate(buildrSessionLoadingControllerProvider);
    if (auto* stack = navigator())
        stack->push(components::routes::buildrSessionLoading());
}

} // namespace kelo::workout
