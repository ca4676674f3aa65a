#pragma once

#include "kelo_api/models/assessments/assessment.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <string>

namespace kelo::components {

// What the value inputs draw for one assessment: "kind" (dropdown, videoSlider,
// multipleChoice or discreteSlider), "videoUrl" and "values" (each with id, description,
// value and image).
QVariantMap inputViewOf(const api::Assessment& assessment);

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace kelo::components
