#pragma once

#include "kelo_components/common_widgets/video_player/video_player_models.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// PrescriptionScreen: the cache lookup of one exercise's clip, as CachedVideoPlayerModel
// gives it ({status, file}), keyed by the exercise record itself.
class PrescriptionScreenModel : public CachedVideoPlayerModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant prescribedExercise WRITE setPrescribedExercise READ prescribedExercise)

public:
    using CachedVideoPlayerModel::CachedVideoPlayerModel;

    QVariant prescribedExercise() const { return m_exercise; }
    void setPrescribedExercise(const QVariant& exercise);

private:
    QVariant m_exercise;
};

} // namespace kelo::components
