/*
 * Connects the series controller to the question page. State flows one way: buildState watches the
 * controller and turns its state into display values, while addAnswer, act and back call the
 * controller, whose new state brings the page up to date. A separate listener waits for a
 * submission to succeed and then opens the completion dialog. All of them look the controller up
 * by m_serieId.
 */
#include "kelo_components/features/assessment_series/view/assessment_series_page_model.h"

#include "kelo_components/features/assessment/view/assessment_input_view.h"
#include "kelo_components/features/assessment_series/provider/assessment_series.h"
#include "kelo_components/navigation/routes.h"
#include "platform/async.h"

namespace kelo::components {

void AssessmentSeriesPageModel::onAttached() {
    listen(assessmentSeriesProvider(m_serieId), [this](const AssessmentSeriesState& previous,
                                                       const AssessmentSeriesState& next) {
        // Lets through only the step into success, so a later state change that leaves the status
        // at success does not open a second dialog.
        if (previous.status == FormSubmissionStatus::success || next.status != FormSubmissionStatus::success)
            return;
        if (auto* stack = navigator()) {
            const auto& info = next.assessmentInfo;
            const QVariantMap entry{
                {"id", info.id}, {"name", qs(info.name)}, {"thumbnailUrl", qs(info.thumbnailUrl)}};
            stack->push(routes::dialog("AssessmentSeriesCompleteDialog", {{"assessmentInfo", entry}},
                                       RouteKind::fullScreenDialog));
        }
    });
}

QVariantMap AssessmentSeriesPageModel::buildState() {
    AssessmentSeriesState series;
    try {
        // The exception thrown by the controller's build comes out here; other exception types are
        // not caught.
        series = watch(assessmentSeriesProvider(m_serieId));
    } catch (const AssessmentSeriesUnavailable&) {
        return {{"phase", "error"}};
    }
    const api::Assessment& current = series.currentAssessment;
    // Affects the button text only; whether a press submits is decided in act by isValid.
    const bool last = series.currentNumberQuestion == series.totalQuestions;
    return {
        {"phase", "data"},
        {"title", QString("QUESTION %1/%2").arg(series.currentNumberQuestion).arg(series.totalQuestions)},
        {"question", qs(current.label)},
        {"actionText", last ? QString("Complete") : QString("Continue")},
        {"actionVisible", !series.currentAnswerQuestion.empty()},
        {"busy", series.status == FormSubmissionStatus::inProgress},
        {"inputKey", QString::number(current.id)},
        {"selectedValue", qs(series.currentAnswerQuestion)},
        {"input", inputViewOf(current)},
    };
}

void AssessmentSeriesPageModel::addAnswer(const QString& value) {
    if (isAttached())
        container().notifier(assessmentSeriesProvider(m_serieId))->addAnswer(value.toStdString());
}

void AssessmentSeriesPageModel::act() {
    if (!isAttached())
        return;
    const auto series = container().notifier(assessmentSeriesProvider(m_serieId));
    if (series->state().currentAnswerQuestion.empty())
        return;
    // With three questions, the first two presses find 1 and 2 answers and move on, and the third
    // finds 3 and submits. Going back from an answered third question drops its answer, so the
    // press on question 2 finds 2 of 3 and moves on again.
    if (series->state().isValid())
        platform::fireAndForget(series->submitAnswers());
    else
        series->setNextAssessment();
}

void AssessmentSeriesPageModel::back() {
    if (!isAttached())
        return;
    const auto series = container().notifier(assessmentSeriesProvider(m_serieId));
    // Starts as true so that a throw from state() leads to closing the page.
    bool onFirst = true;
    try {
        onFirst = series->state().currentNumberQuestion <= 1;
    } catch (const std::exception&) {
        // A series that could not be opened has no question to step back to.
    }
    if (onFirst)
        closePage();
    else
        series->setPreviousAssessment();
}

} // namespace kelo::components
