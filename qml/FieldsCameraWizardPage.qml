import QtQuick 2.9
import QtQuick.Controls 2.0
import QtGraphicalEffects 1.0
import com.vorlix 1.0
import "FontAwesome" 1.0

CameraWizardPage {
    id: fieldsPage

    // The form's own action: its last row, when that is an enabled
    // highlighted button ("Pair camera", "Set name", "Test Wifi").
    function actionField() {
        var fields = instruction ? instruction.fields : null
        var last = fields && fields.count > 0 ? fields.get(fields.count - 1) : null
        if (last && last.fieldType === GenericField.FT_Button && last.highlighted && last.enabled)
            return last
        return null
    }

    function primaryAction() {
        var field = actionField()
        if (!field)
            return btnNextAction()
        field.clicked()
        return true
    }

    // A form that asks for text opens in its first field; otherwise on its
    // own action, or on Next.
    function focusOnOpen() {
        var button = actionField() ? fieldsView.firstTabStop(fieldsView.itemAtIndex(fieldsView.count - 1)) : null
        if (button)
            button.forceActiveFocus(Qt.TabFocusReason)
        else
            defaultFocus()
        fieldsView.focusFirstTextField()
    }

    FieldEditListView {
        id: fieldsView
        objectName: "fieldsView"
        anchors.fill: parent
        model: fieldsPage.instruction ? fieldsPage.instruction.fields : null
    }
}
