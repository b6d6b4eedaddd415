import QtQuick
import Kelo

// Shows nothing yet: the black page of the host.
Item {
    required property Device device
    required property screenRef screen
}
