/*
 * Connects the answering view to the assessment's input controller. buildState watches the
 * controller and composes the texts, addAnswer and act forward the user's input to it, and a
 * listener opens the completion dialog once the submission succeeds. Each of these reaches the
 * controller through assessmentInputProvider keyed by m_assessment, so changing the record after
 * attaching would address a different controller than the one being listened to.
 */
#include "kelo_components/features/assessment/view/assessment_content_model.h"

#include "kelo_components/features/assessment/provider/assessment_input.h"
#include "kelo_components/features/assessment/view/assessment_input_view.h"
#include "kelo_components/navigation/routes.h"
#include "kelo_components/services/platform_providers.h"
#include "kelo_components/utils/text_helpers.h"
#include "platform/async.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kelo::components {

namespace {
constexpr std::int64_t kInfoSheetDelayMs = 500;
} // namespace

void AssessmentContentModel::setAssessment(const QVariant& assessment) {
    if (assessment.canConvert<api::Assessment>())
        m_assessment = assessment.value<api::Assessment>();
}

void AssessmentContentModel::onAttached() {
    // Dropping the timer with the view model keeps a closed page from opening the sheet.
    if (!m_assessment.assessmentVideo.empty())
        m_infoTimer = read(clockProvider)->startTimer(kInfoSheetDelayMs, [this] { openInfo(); });
    listen(assessmentInputProvider(m_assessment),
           [this](const AssessmentInputState& previous, const AssessmentInputState& next) {
               // Only the step into success opens the dialog. A later pick changes the answers but
               // keeps the status, so both states are then success and no second dialog is pushed.
               if (previous.status != FormSubmissionStatus::success &&
                   next.status == FormSubmissionStatus::success) {
                   if (auto* stack = navigator()) {
                       stack->push(routes::dialog("AssessmentCompleteDialog", {{"assessment", assessment()}},
                                                  RouteKind::fullScreenDialog));
                   }
               }
           });
}

QVariantMap AssessmentContentModel::buildState() {
    const AssessmentInputState input = watch(assessmentInputProvider(m_assessment));
    const AssessmentInputPresentation shown = presentationOf(input);
    const bool hasVideo = !m_assessment.assessmentVideo.empty();

    // A record without a question of its own shows its label instead.
    const std::string& question =
        m_assessment.assessmentQuestion.empty() ? m_assessment.label : m_assessment.assessmentQuestion;
    std::vector<utils::TextPiece> pieces{{question}};
    // For a two-sided test the side word is worked into the question, and the pieces carrying it
    // are flagged so the view can style them.
    if (m_assessment.isBilateral)
        pieces = utils::generateListText(shown.sideWord, true, question);
    // The plain text is joined from the same pieces, so the two forms of the question cannot drift
    // apart.
    QVariantList questionPieces;
    QString questionText;
    for (const auto& piece : pieces) {
        questionPieces.append(
            QVariantMap{{"text", qs(piece.text)}, {"side", piece.role == utils::TextStyleRole::Side}});
        questionText += qs(piece.text);
    }

    // With a video, the title is the label in capitals and the directions are the answering
    // directions. Without one, the directions are assessmentQuestion itself, which stays empty
    // even where the question above fell back to the label.
    return {
        {"title", hasVideo ? qs(m_assessment.label).toUpper() : QString("QUESTION")},
        {"hasVideo", hasVideo},
        {"question", questionText},
        {"questionPieces", questionPieces},
        {"directions", qs(hasVideo ? m_assessment.answeringDirections : m_assessment.assessmentQuestion)},
        {"actionText", qs(shown.buttonLabel)},
        {"inputKey", qs(shown.inputKey)},
        {"actionVisible", input.isValid()},
        {"busy", input.status == FormSubmissionStatus::inProgress},
        {"input", inputViewOf(m_assessment)},
    };
}

void AssessmentContentModel::addAnswer(const QString& value) {
    if (isAttached())
        container().notifier(assessmentInputProvider(m_assessment))->addAnswer(value.toStdString());
}

void AssessmentContentModel::act() {
    if (!isAttached())
        return;
    const auto controller = container().notifier(assessmentInputProvider(m_assessment));
    // The values go through JSON text to become Qt types: {"7": "2"} arrives as a map with key
    // "7", and a two-sided answer as a nested map. This branch leaves the controller's state
    // unchanged, and with no answers it emits an empty map.
    if (m_customAction) {
        const auto values =
            QJsonDocument::fromJson(QByteArray::fromStdString(controller->state().mapValues().dump()));
        emit customActionRequested(values.object().toVariantMap());
        return;
    }
    // Nobody waits for the result here; it comes back through the controller's status, which
    // drives "busy" and the listener set up in onAttached.
    platform::fireAndForget(controller->confirmAnswer());
}

// Reached both from the timer and from QML; without a navigator it does nothing.
void AssessmentContentModel::openInfo() {
    if (auto* stack = navigator()) {
        QStringList cues;
        for (const auto& cue : m_assessment.cues)
            cues.append(qs(cue));
        stack->push(routes::dialog("AssessmenInfoDialog",
                                   {{"videoUrl", qs(m_assessment.assessmentVideo)}, {"cues", cues}},
                                   RouteKind::bottomSheet));
    }
}

} // namespace kelo::components
