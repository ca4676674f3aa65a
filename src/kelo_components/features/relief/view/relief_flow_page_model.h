#pragma once

#include "kelo_components/view_model/view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kelo::components {

// ReliefFlowPage: which step the service's current answer calls for.
//
// state: {phase: "loading" | "error" | "finished" | "assessment" | "prescription" |
//         "infographic" | "infoPage", pageId, nodeId}
class ReliefFlowPageModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int reliefId MEMBER m_reliefId)

public:
    // The step is done: asks for the next page, with the step's answers when it has any
    // ({"<assessment id>": answer}).
    Q_INVOKABLE void advance(const QVariant& values = {});
    // Leaves the flow: every relief flow starts again at node 0 next time. The page keeps
    // showing what it shows until it is closed, or until the host shows the module again
    // on it, which starts the flow again.
    Q_INVOKABLE void leave();
    // The close controls of the information and closing pages, the error screen and the
    // platform back action where the step has no control of its own.
    Q_INVOKABLE void leaveAndClose();

protected:
    void onAttached() override;
    QVariantMap buildState() override;

private:
    int m_reliefId = 0;
    bool m_left = false;
};

} // namespace kelo::components
