import QtQuick

// The floor's first page: one text per tap of bench/taps.py. Each opens its page over
// this one, the page sliding in as the module's route stack slides its pages in.
Window {
    id: window

    color: "white"
    visible: true
    // The workout the overview shows, which "Get Started" starts.
    property var workout: null

    function open(target) {
        if (target === "Assessments") {
            const page = push("FloorAssessments.qml")
            service.get("/api/v1/assessments", result => page.assessments = result)
            service.get("/api/v1/assessment_values", result => page.values = result)
            service.get("/api/v1/assessments_dimensions", result => {})
        } else if (target === "Doorway Chest Stretch") {
            const page = push("FloorExercise.qml")
            service.get("/api/v1/partner_exercises/104", result => page.exercise = result)
        } else if (target === "Core Crusher") {
            const page = push("FloorOverview.qml")
            service.get("/api/v1/workout_templates/4/generate_workout", result => {
                window.workout = result
                page.workout = result
            })
        } else if (target === "Get Started") {
            push("FloorSession.qml", { workout: window.workout })
            service.post("/api/v1/events", JSON.stringify({ user_id: service.user(), name: "workout_started" }))
        }
    }

    function push(file, properties) {
        const holder = holderComponent.createObject(window.contentItem)
        const page = Qt.createComponent(file).createObject(holder, properties || {})
        page.anchors.fill = holder
        holder.entrance.start()
        return page
    }

    function back() {
        const holders = window.contentItem.children
        const top = holders[holders.length - 1]
        if (top !== start)
            top.destroy()
    }

    Component.onCompleted: service.get("/api/v1/workout_templates/4/generate_workout", result => window.workout = result)

    Column {
        id: start

        anchors.centerIn: parent
        spacing: 32

        Repeater {
            model: ["Assessments", "Doorway Chest Stretch", "Core Crusher", "Get Started"]

            delegate: Text {
                required property string modelData

                text: modelData
                font.family: "Montserrat"
                font.pixelSize: 20

                MouseArea {
                    anchors.fill: parent
                    onClicked: window.open(parent.modelData)
                }
            }
        }
    }

    Component {
        id: holderComponent

        Rectangle {
            id: holder

            property alias entrance: entrance

            width: window.width
            height: window.height
            color: "white"

            // The input of the page below goes nowhere while this one is on top.
            MouseArea {
                anchors.fill: parent
            }

            ParallelAnimation {
                id: entrance

                NumberAnimation {
                    target: holder
                    property: "x"
                    from: window.width * 0.25
                    to: 0
                    duration: 220
                    easing.type: Easing.OutCubic
                }
                NumberAnimation {
                    target: holder
                    property: "opacity"
                    from: 0
                    to: 1
                    duration: 220
                    easing.type: Easing.OutCubic
                }
            }
        }
    }
}
