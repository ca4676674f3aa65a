import QtQuick
import Kelo.Components

// An exercise's count-down ("0:36"). A screen reader reads the time left whenever it is
// asked, and is told only what the player announces (the start, half-way, the last three
// seconds): each new announcement is shown to it once, as a notification that draws
// nothing.
Item {
    id: root

    property string time
    // The player's last announcement and how many it has made.
    property string announcement
    property int announcements: 0

    implicitWidth: digits.implicitWidth
    implicitHeight: digits.implicitHeight

    KeloText {
        id: digits
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.time
        font.family: Theme.text.displayLarge.family
        font.pixelSize: 56
        font.weight: Font.Bold
        color: Theme.colors.keloNavy
    }

    Item {
        id: notice
        width: 1
        height: 1
        visible: false
        Accessible.role: Accessible.Notification
        Accessible.name: root.announcement
    }

    // Hidden and shown again, so that the same words said twice are heard twice.
    onAnnouncementsChanged: {
        notice.visible = false
        notice.visible = root.announcement.length > 0
    }
}
