import QtQuick 2.9
import QtQuick.Controls 2.2
import com.vorlix 1.0

// A row of buttons, one per entry of a menu entry list.
Row {
    id: menu
    property alias model: repeater.model
    property real menuHeight: 50

    Repeater {
        id: repeater

        delegate: Loader {
            property QtObject menuModel: repeater.model ? repeater.model.get(index) : null
            sourceComponent: model.menuItemType === MenuInfoItem.MT_Button ? textButton : iconButton
        }
    }

    Component {
        id: textButton

        Button {
            readonly property QtObject menuModel: parent ? parent.menuModel : null
            text: menuModel ? menuModel.title : ""
            visible: menuModel ? menuModel.visible : false
            highlighted: menuModel ? menuModel.highlighted : false
            width: visible ? implicitWidth : 0
            height: menu.menuHeight
            onClicked: if (menuModel) menuModel.trigger()
        }
    }

    Component {
        id: iconButton

        TopBarButton {
            id: button
            readonly property QtObject menuModel: parent ? parent.menuModel : null

            // A click that a key made (Space, or Enter, which the window
            // turns into Space) opens the sub-menu on its first entry.
            property bool clickedByKey: false
            Keys.onReleased: {
                if (event.key === Qt.Key_Space && !event.isAutoRepeat)
                    clickedByKey = true
                event.accepted = false
            }

            function activate() {
                var byKeyboard = clickedByKey
                clickedByKey = false
                if (!menuModel)
                    return
                menuModel.trigger()
                if (!menuModel || !menuModel.subMenus || menuModel.subMenus.count === 0)
                    return
                if (byKeyboard)
                    subMenu.openByKeyboard()
                else
                    subMenu.open()
            }

            text: menuModel ? menuModel.icon : ""
            visible: menuModel ? menuModel.visible : false
            height: menu.menuHeight
            width: visible ? height * (menuModel ? menuModel.widthScale : 1) : 0
            ToolTip.text: menuModel ? menuModel.title : ""
            checked: menuModel ? menuModel.checked : false
            checkable: checked
            highlighted: menuModel ? menuModel.highlighted : false
            onClicked: activate()

            // A checked button would untoggle itself on a press; the entry decides its look.
            MouseArea {
                anchors.fill: parent
                enabled: button.checked
                onClicked: button.activate()
            }

            KeyboardMenu {
                id: subMenu
                objectName: "subMenu"
                modal: true
                width: 300
                x: 0
                y: button.height

                Instantiator {
                    model: button.menuModel ? button.menuModel.subMenus : null
                    delegate: IconMenuItem {
                        readonly property QtObject entry: model.qtObject
                        text: entry ? entry.title : ""
                        iconText: entry ? entry.icon : ""
                        visible: entry ? entry.visible : false
                        width: subMenu ? subMenu.width : 0
                        onTriggered: if (entry) entry.trigger()
                    }
                    onObjectAdded: subMenu.insertItem(index, object)
                    onObjectRemoved: subMenu.removeItem(object)
                }
            }
        }
    }
}
