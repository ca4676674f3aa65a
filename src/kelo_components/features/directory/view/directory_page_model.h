#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// The directory's two doors. It shows nothing but the theme, so its state stays empty.
class DirectoryPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    Q_INVOKABLE void openAssessments();
    Q_INVOKABLE void openPrescriptions();

protected:
    QVariantMap buildState() override { return {}; }
};

} // namespace kelo::components
