#pragma once

#include "kelo_api/models/prescriptions/prescribed_exercise.h"
#include "kelo_components/view_model/view_model.h"
#include "platform/countdown_timer.h"
#include "platform/keep_awake.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kelo::components {

// PrescriptionPreviewDialog: five seconds to get ready, then the next exercise opens in
// place of the current one.
//
// state: {name, videoUrl, time ("0:05")}
class PrescriptionPreviewDialogModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The next exercise and its prescription index.
    Q_PROPERTY(QVariant prescribedExercise READ prescribedExercise WRITE setPrescribedExercise)
    Q_PROPERTY(int index MEMBER m_index)

public:
    static constexpr std::int64_t kPreviewMs = 5000;
    static constexpr const char* kScreen = "PrescriptionPreviewDialog";

    using ViewModel::ViewModel;
    ~PrescriptionPreviewDialogModel() override;

    QVariant prescribedExercise() const { return QVariant::fromValue(m_exercise); }
    void setPrescribedExercise(const QVariant& exercise);

    // Closes the preview; the exercise below stays as it was.
    Q_INVOKABLE void back();
    // Opens the next exercise now.
    Q_INVOKABLE void goToNext();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    // Whether this preview is still the top route; a preview closed by any other means
    // (the barrier, the platform back action) must never advance.
    bool isShown() const;

    api::PrescribedExercise m_exercise;
    int m_index = 0;
    std::unique_ptr<platform::CountdownTimer> m_timer;
    platform::CountdownTimer::Subscription m_seconds;
    platform::KeepAwake::Hold m_awake;
};

} // namespace kelo::components
