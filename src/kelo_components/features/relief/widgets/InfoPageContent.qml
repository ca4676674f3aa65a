import QtQuick
import Kelo.Components

// One information page of a relief flow; its button moves the flow on.
ReliefMessage {
    id: root

    // {headerText, bodyText, buttonLabel, imageUrl}
    required property var infoPage
    property var callToAction: null

    imageUrl: infoPage.imageUrl ?? ""
    pictureSize: 55
    title: infoPage.headerText ?? ""
    body: infoPage.bodyText ?? ""
    actionText: infoPage.buttonLabel ?? ""
    onAction: if (typeof callToAction === "function") callToAction()
}
