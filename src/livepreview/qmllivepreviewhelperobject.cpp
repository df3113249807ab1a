/*
 * Carries a live preview page's start, stop, recording and tagging requests to the current camera
 * and fills the page's menus. A change of camera emits cameraChanged, which runs fillMenus();
 * without a camera the requests do nothing. The camera answers through callbacks, and a failed
 * start reaches the page as startProblem.
 */
#include "livepreview/qmllivepreviewhelperobject.h"

#include "app/abstractappmanager.h"
#include "camera/abstractcamera.h"
#include "texts/fontawesomesymbols.h"
#include "texts/translator.h"

#include <QPointer>
#include <QTimer>

namespace {

void ignoreResult(AppConstants::CommandResult, const QString&, const QByteArray&) {}

} // namespace

QmlLivePreviewHelperObject::QmlLivePreviewHelperObject(QObject* parent)
    : AbstractQmlHelper(parent)
{
    connect(this, &QmlLivePreviewHelperObject::cameraChanged, this, &QmlLivePreviewHelperObject::fillMenus);
}

bool QmlLivePreviewHelperObject::set_camera(AbstractCamera* camera)
{
    // Setting the same camera again emits nothing, so fillMenus() does not add its entries a
    // second time.
    if (m_camera == camera)
        return false;
    m_camera = camera;
    emit cameraChanged(camera);
    return true;
}

bool QmlLivePreviewHelperObject::update_startProblem(const QString& startProblem)
{
    if (m_startProblem == startProblem)
        return false;
    m_startProblem = startProblem;
    emit startProblemChanged(startProblem);
    return true;
}

void QmlLivePreviewHelperObject::startLivePreview()
{
    if (!m_camera)
        return;
    // Cleared first, so that an earlier failure does not stay on show during a new attempt.
    update_startProblem(QString());
    // The answer may come after this object or the camera is gone; the pointer then reads null and
    // the answer is dropped.
    QPointer<QmlLivePreviewHelperObject> self(this);
    QPointer<AbstractCamera> camera(m_camera);
    m_camera->startLivePreview(
        [self, camera](AppConstants::CommandResult result, const QString& message, const QByteArray&) {
            // A preview that already ran before this start is no failure to show.
            if (!self || !camera || result == AppConstants::CR_Success || camera->livePreviewActive())
                return;
            self->update_startProblem(AbstractCamera::failureText(tr("The camera did not start the preview."), message));
        },
        true);
}

void QmlLivePreviewHelperObject::stopLivePreview()
{
    // The result of a stop is dropped, while recording and tagging pass a callback from
    // reportingFailure().
    if (m_camera)
        m_camera->stopLivePreview(ignoreResult);
}

void QmlLivePreviewHelperObject::startRecording()
{
    if (m_camera)
        m_camera->startRecording(m_camera->reportingFailure(tr("Record")));
}

void QmlLivePreviewHelperObject::stopRecording()
{
    if (m_camera)
        m_camera->stopRecording(m_camera->reportingFailure(tr("Stop")));
}

void QmlLivePreviewHelperObject::tagMoment()
{
    if (m_camera)
        m_camera->tagMoment(m_camera->reportingFailure(tr("Tag moment")));
}

void QmlLivePreviewHelperObject::restartLivePreview()
{
    if (!m_camera)
        return;
    QPointer<QmlLivePreviewHelperObject> self(this);
    // The start waits for the answer to the stop, whatever its result: a failed stop is followed
    // by a start as well.
    m_camera->stopLivePreview([self](AppConstants::CommandResult, const QString&, const QByteArray&) {
        // The check covers the time until the answer, and self as the timer's context covers the
        // 100 ms after it: the timer does not fire once the object is destroyed.
        // startLivePreview() then uses the camera set at that moment.
        if (self)
            QTimer::singleShot(100, self, [self] { self->startLivePreview(); });
    });
}

void QmlLivePreviewHelperObject::fillMenus()
{
    AbstractAppManager* manager = appManager();
    if (!m_camera || !manager)
        return;
    Translator* texts = Translator::instance();
    FontAwesomeSymbols* glyphs = FontAwesomeSymbols::instance();
    // A camera without a live preview gets no reset entry, but still the three bottom ones.
    if (m_camera->hasLivePreview()) {
        MenuInfoItem* reset = topMenus()->addMenuEntry(texts->strReset(), glyphs->fa_refresh(), true);
        connect(reset, &MenuInfoItem::triggered, this, &QmlLivePreviewHelperObject::restartLivePreview);
    }
    MenuInfoItem* close = bottomMenus()->addMenuEntry(texts->strClose(), QString(), true, MenuInfoItem::MT_Button);
    connect(close, &MenuInfoItem::triggered, this, &AbstractQmlHelper::requestPageClose);
    MenuInfoItem* media = bottomMenus()->addMenuEntry(texts->strMediaBrowser(), glyphs->fa_file_image_o(), true);
    connect(media, &MenuInfoItem::triggered, this, [this] {
        // Manager and camera are both looked up at the click, not when the menu was filled. The
        // method is called by name, so renaming it or changing its parameter type still compiles
        // and fails only at run time.
        if (AbstractAppManager* manager = appManager())
            QMetaObject::invokeMethod(manager, "showMediaManager", Q_ARG(AbstractCamera*, m_camera));
    });
    MenuInfoItem* downloads = bottomMenus()->addMenuEntry(texts->strDownloadManager(), glyphs->fa_download(), true);
    connect(downloads, &MenuInfoItem::triggered, this, [this] {
        // This emits the manager's own signal; what opens is up to the slots connected to it.
        if (AbstractAppManager* manager = appManager())
            emit manager->showDownloadManager();
    });
}
