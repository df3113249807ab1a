import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0

CameraWizardPage {
    id: fieldsPage

    StackView.onActivated: fieldsView.focusFirstTextField()

    FieldEditListView {
        id: fieldsView
        objectName: "fieldsView"
        anchors.fill: parent
        model: fieldsPage.instruction ? fieldsPage.instruction.fields : null
    }
}
