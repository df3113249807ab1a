#pragma once

#include "app/screenshotlist.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/propertyhelpers.h"
#include "qmlmodels/questionobject.h"

#include <QStringList>
#include <QWidget>

class AbstractCamera;

// One page of the add-camera wizard: its texts, pictures or form, the page
// that Next leads to and which of Back and Next it offers.
class AddCameraInstruction : public QObject
{
    Q_OBJECT

public:
    enum PageType {
        PT_List = 0,
        PT_Swipe = 1,
        PT_Fields = 2
    };
    Q_ENUM(PageType)

private:
    LV_READONLY_PROPERTY(PageType, pageType)
    LV_READONLY_PROPERTY(ScreenshotList*, screenshots)
    LV_READONLY_PROPERTY(QString, title)
    LV_READONLY_PROPERTY(QString, subTitle)
    LV_READONLY_PROPERTY(QString, description)
    LV_READONLY_PROPERTY(QStringList, descriptionPoints)
    LV_READONLY_PROPERTY(QString, videoLink)
    LV_READONLY_PROPERTY(GenericFieldList*, fields)
    LV_READONLY_PROPERTY(AddCameraInstruction*, nextInstruction)
    LV_READONLY_PROPERTY(bool, hasPrevious)
    LV_READONLY_PROPERTY(bool, hasNext)

public:
    AddCameraInstruction(PageType pageType, QObject* parent = nullptr);

    // Moves the wizard on to the next page, when there is one.
    Q_INVOKABLE virtual void process();

signals:
    void showAddCameraInstruction(AddCameraInstruction* instruction);
    void cameraSetupFinished(AbstractCamera* camera);
    void showMessageDialog(QString title, QString message, QWidget* parentWidget = nullptr);
    void showQuestionDialog(QuestionObject* info);
    void showProgressDialog(ProgressObject* info);
};
