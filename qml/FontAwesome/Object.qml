import QtQuick 2.0

// A plain object that can hold child objects, which QtObject cannot.
QtObject {
    id: object
    default property alias children: object.__children
    property list<QtObject> __children: [ QtObject {} ]
}
