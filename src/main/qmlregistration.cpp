/*
 * Makes C++ classes known to the QML type system, all in one module and version, so that a single
 * import gives a document both functions' types. Three kinds of registration decide what a
 * document may do: qmlRegisterType lets it declare the element, qmlRegisterUncreatableType lets it
 * use the name but not create an object, and qmlRegisterInterface gives it no name at all. The
 * registrations hold for the whole process and keep no objects here.
 */
#include "main/qmlregistration.h"

#include "app/abstractappmanager.h"
#include "app/addcamerahelper.h"
#include "app/addcamerainstruction.h"
#include "app/appfunctionitem.h"
#include "app/appfunctionitemlist.h"
#include "app/cameracontrolappfunctionitem.h"
#include "app/screenshot.h"
#include "app/screenshotlist.h"
#include "app/selectcameramodelhelper.h"
#include "app/appmanager.h"
#include "qmlmodels/menuinfoitem.h"
#include "qmlmodels/menuinfoitemlist.h"
#include "automation/abstracthdritem.h"
#include "automation/abstractscriptitem.h"
#include "automation/hdritemlist.h"
#include "automation/hdrmanager.h"
#include "automation/scriptitemlist.h"
#include "automation/scriptmanager.h"
#include "camera/abstractcamera.h"
#include "camera/abstractipcamera.h"
#include "camera/appconstants.h"
#include "camera/cameralistmodel.h"
#include "camera/cameramodel.h"
#include "camera/cameramodellist.h"
#include "camera/sortedcameralistmodel.h"
#include "camera/sortedcameramodellist.h"
#include "livepreview/qmllivepreviewhelperobject.h"
#include "livepreview/sgvideoview.h"
#include "media/mediadownloaditem.h"
#include "media/mediadownloadmanager.h"
#include "media/fileitem.h"
#include "media/fileitemlist.h"
#include "media/mediaitem.h"
#include "media/qmldownloadmanagerhelperobject.h"
#include "media/qmllocalmediahelperobject.h"
#include "media/qmlmediabrowserhelperobject.h"
#include "media/sortedfileitemlist.h"
#include "media/sortedmediaitemmodel.h"
#include "qmlmodels/abstractqmlhelper.h"
#include "qmlmodels/filepickerobject.h"
#include "qmlmodels/genericfield.h"
#include "qmlmodels/genericfieldlist.h"
#include "qmlmodels/imageitem.h"
#include "qmlmodels/keyvalueitem.h"
#include "qmlmodels/keyvalueitemlist.h"
#include "qmlmodels/listselectionobject.h"
#include "qmlmodels/progressobject.h"
#include "qmlmodels/questionobject.h"
#include "qmlmodels/signaltriggerobject.h"
#include "qmlmodels/sortedgenericfieldlist.h"
#include "qmlmodels/sortedkeyvalueitemlist.h"
#include "qmlmodels/textinputobject.h"
#include "settings/globalsettings.h"
#include "storage/dbkeyvalueitem.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QtQml>

namespace {
// The module name in the documents' import statements; a change here has to be made in each of
// those imports too.
const char* const uri = "com.vorlix";
// Together with minor this is the version that documents import, 1.0. A type registered with a
// higher minor, such as 1, would stay invisible to documents that import 1.0.
const int major = 1;
const int minor = 0;
// Passed as the reason in the uncreatable registrations. It is constructed during static
// initialisation, so the two functions must be called from main() or later, not from another
// file's static initialiser, which could run before it exists.
const QString noReason;
} // namespace

// In each call the template argument is the C++ class and the string is the name documents write.
// The compiler does not compare the two, so renaming a class leaves the documents working only
// while the string stays as it is.
void registerQmlTypes()
{
    // Interface texts and icon glyphs
    qmlRegisterType<FontAwesomeSymbols>(uri, major, minor, "FontAwesomeSymbols");

    // QML data models and dialog requests
    qmlRegisterType<ImageItem>(uri, major, minor, "ImageItem");
    // Creatable, so the class needs a default constructor, while GenericFieldList below can only
    // reach a document as an object made in C++.
    qmlRegisterType<SortedGenericFieldList>(uri, major, minor, "SortedGenericFieldList");
    // From here on, a document may use these names as the type of a property or signal parameter,
    // but declaring such an element is an error when the document loads.
    qmlRegisterUncreatableType<QuestionObject>(uri, major, minor, "QuestionObject", noReason);
    qmlRegisterUncreatableType<ProgressObject>(uri, major, minor, "ProgressObject", noReason);
    qmlRegisterUncreatableType<FilePickerObject>(uri, major, minor, "FilePickerObject", noReason);
    qmlRegisterUncreatableType<TextInputObject>(uri, major, minor, "TextInputObject", noReason);
    qmlRegisterUncreatableType<GenericField>(uri, major, minor, "GenericField", noReason);
    qmlRegisterUncreatableType<GenericFieldList>(uri, major, minor, "GenericFieldList", noReason);
    // Registration does not settle ownership: an object without a parent that an invokable method
    // returns to QML may be deleted by the engine's garbage collector, unless C++ ownership was
    // set for it.
    qmlRegisterUncreatableType<KeyValueItem>(uri, major, minor, "KeyValueItem", noReason);
    qmlRegisterUncreatableType<KeyValueItemList>(uri, major, minor, "KeyValueItemList", noReason);
    qmlRegisterUncreatableType<SortedKeyValueItemList>(uri, major, minor, "SortedKeyValueItemList", noReason);
    qmlRegisterUncreatableType<ListSelectionObject>(uri, major, minor, "ListSelectionObject", noReason);
    qmlRegisterUncreatableType<SignalTriggerObject>(uri, major, minor, "SignalTriggerObject", noReason);
    // An uncreatable registration never constructs the class, so it also works for one with pure
    // virtual methods or without a default constructor.
    qmlRegisterUncreatableType<AbstractQmlHelper>(uri, major, minor, "AbstractQmlHelper", noReason);

    // Local database
    qmlRegisterUncreatableType<DbKeyValueItem>(uri, major, minor, "DbKeyValueItem", noReason);

    // Camera base, transport and camera list
    qmlRegisterType<CameraModelList>(uri, major, minor, "CameraModelList");
    qmlRegisterUncreatableType<SortedCameraListModel>(uri, major, minor, "SortedCameraListModel", noReason);
    qmlRegisterUncreatableType<CameraListModel>(uri, major, minor, "CameraListModel", noReason);
    qmlRegisterUncreatableType<AbstractCamera>(uri, major, minor, "AbstractCamera", noReason);
    qmlRegisterUncreatableType<AbstractIPCamera>(uri, major, minor, "AbstractIPCamera", noReason);
    qmlRegisterUncreatableType<CameraModel>(uri, major, minor, "CameraModel", noReason);
    // The other way round than with the generic fields: here the sorted list is the uncreatable
    // one and CameraModelList the one a document can declare.
    qmlRegisterUncreatableType<SortedCameraModelList>(uri, major, minor, "SortedCameraModelList", noReason);
    // The registered name is enough to reach enums that a class exposes to the meta-object system;
    // no object is needed for that.
    qmlRegisterUncreatableType<AppConstants>(uri, major, minor, "AppConstants", noReason);

    // Application manager and camera setup wizard
    qmlRegisterUncreatableType<MenuInfoItem>(uri, major, minor, "MenuInfoItem", noReason);
    qmlRegisterUncreatableType<MenuInfoItemList>(uri, major, minor, "MenuInfoItemList", noReason);
    qmlRegisterUncreatableType<AbstractAppManager>(uri, major, minor, "AbstractAppManager", noReason);
    qmlRegisterUncreatableType<Screenshot>(uri, major, minor, "Screenshot", noReason);
    qmlRegisterUncreatableType<ScreenshotList>(uri, major, minor, "ScreenshotList", noReason);
    qmlRegisterUncreatableType<AddCameraInstruction>(uri, major, minor, "AddCameraInstruction", noReason);
    qmlRegisterUncreatableType<AddCameraHelper>(uri, major, minor, "AddCameraHelper", noReason);
    qmlRegisterUncreatableType<SelectCameraModelHelper>(uri, major, minor, "SelectCameraModelHelper", noReason);
    qmlRegisterUncreatableType<AppFunctionItem>(uri, major, minor, "AppFunctionItem", noReason);
    qmlRegisterUncreatableType<CameraControlAppFunctionItem>(uri, major, minor, "CameraControlAppFunctionItem", noReason);
    // Unlike AppFunctionItem above, this one can be declared in a document.
    qmlRegisterType<AppFunctionItemList>(uri, major, minor, "AppFunctionItemList");

    // Live preview
    qmlRegisterType<SGVideoView>(uri, major, minor, "SGVideoView");
    qmlRegisterType<QmlLivePreviewHelperObject>(uri, major, minor, "QmlLivePreviewHelperObject");

    // Camera media, downloads and local library
    qmlRegisterType<QmlLocalMediaHelperObject>(uri, major, minor, "QmlLocalMediaHelperObject");
    // Each declaration in a document makes a separate object that lives and ends with the
    // document's object tree, so state that has to outlast a page cannot be kept in the element
    // alone.
    qmlRegisterType<QmlDownloadManagerHelperObject>(uri, major, minor, "QmlDownloadManagerHelperObject");
    qmlRegisterType<QmlMediaBrowserHelperObject>(uri, major, minor, "QmlMediaBrowserHelperObject");
    qmlRegisterUncreatableType<MediaItem>(uri, major, minor, "MediaItem", noReason);
    qmlRegisterUncreatableType<SortedMediaItemModel>(uri, major, minor, "SortedMediaItemModel", noReason);
    qmlRegisterUncreatableType<MediaDownloadManager>(uri, major, minor, "MediaDownloadManager", noReason);
    qmlRegisterUncreatableType<MediaDownloadItem>(uri, major, minor, "MediaDownloadItem", noReason);
    qmlRegisterUncreatableType<FileItem>(uri, major, minor, "FileItem", noReason);
    qmlRegisterUncreatableType<FileItemList>(uri, major, minor, "FileItemList", noReason);
    qmlRegisterUncreatableType<SortedFileItemList>(uri, major, minor, "SortedFileItemList", noReason);

    // Lets a number from a document reach a parameter of the model id type.
    qRegisterMetaType<CameraModel::ModelId>("CameraModel::ModelId");
}

// Uses the same module and version as registerQmlTypes, so an element name must not be used in
// both functions for different classes.
void registerApplicationTypes()
{
    // Known to QML only through the context properties of the same names.
    qmlRegisterInterface<AppManager>(uri, major);
    // An interface registration takes neither an element name nor a minor version. The engine
    // learns the pointer type, but a document cannot declare a Translator or name it as a
    // property's type.
    qmlRegisterInterface<Translator>(uri, major);
    qmlRegisterInterface<GlobalSettings>(uri, major);

    // Exposure series and camera scripts
    qmlRegisterType<HdrManager>(uri, major, minor, "HdrManager");
    // Creatable like HdrManager, so these two are made by the documents that declare them, unlike
    // the three interface types above.
    qmlRegisterType<ScriptManager>(uri, major, minor, "ScriptManager");
    qmlRegisterUncreatableType<HdrItemList>(uri, major, minor, "HdrItemList", noReason);
    qmlRegisterUncreatableType<AbstractHdrItem>(uri, major, minor, "AbstractHdrItem", noReason);
    qmlRegisterUncreatableType<ScriptItemList>(uri, major, minor, "ScriptItemList", noReason);
    // Objects of this class come from C++; a document can name the type but not declare one.
    qmlRegisterUncreatableType<AbstractScriptItem>(uri, major, minor, "AbstractScriptItem", noReason);
}
