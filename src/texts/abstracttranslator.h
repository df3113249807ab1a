/*
 * Holds interface captions as separate strings and publishes them through Qt's property system, so
 * that QML can bind to them and C++ can read them or listen for changes. A new text comes in
 * through its update_ slot, rests in a private member, and goes out through the getter and the
 * matching changed signal. assignText supplies the compare, store and signal sequence for such
 * updates, and it is protected so that a subclass can run its own additional texts through the
 * same steps. A language change is driven through the virtual retranslate(), which replaces the
 * texts while the object and its bindings stay in place. The property, getter, signal, slot and
 * member of one text are tied together only by name and by the arguments given to assignText, so
 * they have to be added, renamed or removed together.
 */
#pragma once

#include <QObject>
#include <QString>

// The general half of the interface's text table: captions and messages shared by
// every application of this family. Each text is stored, so a language change
// re-evaluates only the bindings of the texts that really changed.
class AbstractTranslator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString strError READ strError NOTIFY strErrorChanged)
    Q_PROPERTY(QString strClose READ strClose NOTIFY strCloseChanged)
    Q_PROPERTY(QString strOk READ strOk NOTIFY strOkChanged)
    Q_PROPERTY(QString strCancel READ strCancel NOTIFY strCancelChanged)
    Q_PROPERTY(QString strYes READ strYes NOTIFY strYesChanged)
    Q_PROPERTY(QString strNo READ strNo NOTIFY strNoChanged)
    Q_PROPERTY(QString strApply READ strApply NOTIFY strApplyChanged)
    Q_PROPERTY(QString strReset READ strReset NOTIFY strResetChanged)
    Q_PROPERTY(QString strSelect READ strSelect NOTIFY strSelectChanged)
    Q_PROPERTY(QString strBack READ strBack NOTIFY strBackChanged)
    Q_PROPERTY(QString strForward READ strForward NOTIFY strForwardChanged)
    Q_PROPERTY(QString strSave READ strSave NOTIFY strSaveChanged)
    Q_PROPERTY(QString strSuccess READ strSuccess NOTIFY strSuccessChanged)
    Q_PROPERTY(QString strSearch READ strSearch NOTIFY strSearchChanged)
    Q_PROPERTY(QString strSort READ strSort NOTIFY strSortChanged)
    Q_PROPERTY(QString strMore READ strMore NOTIFY strMoreChanged)
    Q_PROPERTY(QString strImporting READ strImporting NOTIFY strImportingChanged)
    Q_PROPERTY(QString strDelete READ strDelete NOTIFY strDeleteChanged)
    Q_PROPERTY(QString strUnload READ strUnload NOTIFY strUnloadChanged)
    Q_PROPERTY(QString strUnloadAll READ strUnloadAll NOTIFY strUnloadAllChanged)
    Q_PROPERTY(QString strEdit READ strEdit NOTIFY strEditChanged)
    Q_PROPERTY(QString strClone READ strClone NOTIFY strCloneChanged)
    Q_PROPERTY(QString strCloned READ strCloned NOTIFY strClonedChanged)
    Q_PROPERTY(QString strErrorDeletingFile READ strErrorDeletingFile NOTIFY strErrorDeletingFileChanged)
    Q_PROPERTY(QString strCopy READ strCopy NOTIFY strCopyChanged)
    Q_PROPERTY(QString strPaste READ strPaste NOTIFY strPasteChanged)
    Q_PROPERTY(QString strCut READ strCut NOTIFY strCutChanged)
    Q_PROPERTY(QString strSelectAll READ strSelectAll NOTIFY strSelectAllChanged)
    Q_PROPERTY(QString strRefresh READ strRefresh NOTIFY strRefreshChanged)
    Q_PROPERTY(QString strDefault READ strDefault NOTIFY strDefaultChanged)
    Q_PROPERTY(QString strIcon READ strIcon NOTIFY strIconChanged)
    Q_PROPERTY(QString strAdd READ strAdd NOTIFY strAddChanged)
    Q_PROPERTY(QString strExport READ strExport NOTIFY strExportChanged)
    Q_PROPERTY(QString strInfo READ strInfo NOTIFY strInfoChanged)
    Q_PROPERTY(QString strName READ strName NOTIFY strNameChanged)
    Q_PROPERTY(QString strComment READ strComment NOTIFY strCommentChanged)
    Q_PROPERTY(QString strSortByName READ strSortByName NOTIFY strSortByNameChanged)
    Q_PROPERTY(QString strSortByType READ strSortByType NOTIFY strSortByTypeChanged)
    Q_PROPERTY(QString strSortByDate READ strSortByDate NOTIFY strSortByDateChanged)
    Q_PROPERTY(QString strSortBySize READ strSortBySize NOTIFY strSortBySizeChanged)
    Q_PROPERTY(QString strSortByDistance READ strSortByDistance NOTIFY strSortByDistanceChanged)
    Q_PROPERTY(QString strSortByDuration READ strSortByDuration NOTIFY strSortByDurationChanged)
    Q_PROPERTY(QString strAscending READ strAscending NOTIFY strAscendingChanged)
    Q_PROPERTY(QString strDescending READ strDescending NOTIFY strDescendingChanged)
    Q_PROPERTY(QString strStop READ strStop NOTIFY strStopChanged)
    Q_PROPERTY(QString strStart READ strStart NOTIFY strStartChanged)
    Q_PROPERTY(QString strAddress READ strAddress NOTIFY strAddressChanged)
    Q_PROPERTY(QString strPort READ strPort NOTIFY strPortChanged)
    Q_PROPERTY(QString strIdle READ strIdle NOTIFY strIdleChanged)
    Q_PROPERTY(QString strShare READ strShare NOTIFY strShareChanged)
    Q_PROPERTY(QString strImageAddedToGallery READ strImageAddedToGallery NOTIFY strImageAddedToGalleryChanged)
    Q_PROPERTY(QString strImageAddToGalleryError READ strImageAddToGalleryError NOTIFY strImageAddToGalleryErrorChanged)
    Q_PROPERTY(QString strEmail READ strEmail NOTIFY strEmailChanged)
    Q_PROPERTY(QString strOpenIn READ strOpenIn NOTIFY strOpenInChanged)
    Q_PROPERTY(QString strFacebook READ strFacebook NOTIFY strFacebookChanged)
    Q_PROPERTY(QString strTwitter READ strTwitter NOTIFY strTwitterChanged)
    Q_PROPERTY(QString strHour READ strHour NOTIFY strHourChanged)
    Q_PROPERTY(QString strMinute READ strMinute NOTIFY strMinuteChanged)
    Q_PROPERTY(QString strSecond READ strSecond NOTIFY strSecondChanged)
    Q_PROPERTY(QString strMillisecond READ strMillisecond NOTIFY strMillisecondChanged)
    Q_PROPERTY(QString strWebsite READ strWebsite NOTIFY strWebsiteChanged)
    Q_PROPERTY(QString strHelp READ strHelp NOTIFY strHelpChanged)
    Q_PROPERTY(QString strConnect READ strConnect NOTIFY strConnectChanged)
    Q_PROPERTY(QString strDisconnect READ strDisconnect NOTIFY strDisconnectChanged)
    Q_PROPERTY(QString strOptions READ strOptions NOTIFY strOptionsChanged)
    Q_PROPERTY(QString strClear READ strClear NOTIFY strClearChanged)
    Q_PROPERTY(QString strHome READ strHome NOTIFY strHomeChanged)
    Q_PROPERTY(QString strAllFiles READ strAllFiles NOTIFY strAllFilesChanged)
    Q_PROPERTY(QString strScripts READ strScripts NOTIFY strScriptsChanged)
    Q_PROPERTY(QString strImages READ strImages NOTIFY strImagesChanged)
    Q_PROPERTY(QString strVideos READ strVideos NOTIFY strVideosChanged)
    Q_PROPERTY(QString strContact READ strContact NOTIFY strContactChanged)
    Q_PROPERTY(QString strPrivacy READ strPrivacy NOTIFY strPrivacyChanged)
    Q_PROPERTY(QString strProcessing READ strProcessing NOTIFY strProcessingChanged)
    Q_PROPERTY(QString strErrorQueryingWifiNetworks READ strErrorQueryingWifiNetworks NOTIFY strErrorQueryingWifiNetworksChanged)
    Q_PROPERTY(QString strCameraSettings READ strCameraSettings NOTIFY strCameraSettingsChanged)
    Q_PROPERTY(QString strControlCamera READ strControlCamera NOTIFY strControlCameraChanged)
    Q_PROPERTY(QString strMediaBrowser READ strMediaBrowser NOTIFY strMediaBrowserChanged)
    Q_PROPERTY(QString strLivePreview READ strLivePreview NOTIFY strLivePreviewChanged)
    Q_PROPERTY(QString strDownloadManager READ strDownloadManager NOTIFY strDownloadManagerChanged)
    Q_PROPERTY(QString strCopyUrlToClipboard READ strCopyUrlToClipboard NOTIFY strCopyUrlToClipboardChanged)
    Q_PROPERTY(QString strRemove READ strRemove NOTIFY strRemoveChanged)
    Q_PROPERTY(QString strDownload READ strDownload NOTIFY strDownloadChanged)
    Q_PROPERTY(QString strDeselectAll READ strDeselectAll NOTIFY strDeselectAllChanged)
    Q_PROPERTY(QString strSelectAllVideos READ strSelectAllVideos NOTIFY strSelectAllVideosChanged)
    Q_PROPERTY(QString strSelectAllPhotos READ strSelectAllPhotos NOTIFY strSelectAllPhotosChanged)
    Q_PROPERTY(QString strClearCache READ strClearCache NOTIFY strClearCacheChanged)
    Q_PROPERTY(QString strSortPhotosFirst READ strSortPhotosFirst NOTIFY strSortPhotosFirstChanged)
    Q_PROPERTY(QString strSortVideosFirst READ strSortVideosFirst NOTIFY strSortVideosFirstChanged)
    Q_PROPERTY(QString strScriptExecutor READ strScriptExecutor NOTIFY strScriptExecutorChanged)
    Q_PROPERTY(QString strImport READ strImport NOTIFY strImportChanged)
    Q_PROPERTY(QString strRename READ strRename NOTIFY strRenameChanged)
    Q_PROPERTY(QString strWarningDeleteFile READ strWarningDeleteFile NOTIFY strWarningDeleteFileChanged)
    Q_PROPERTY(QString strFilename READ strFilename NOTIFY strFilenameChanged)
    Q_PROPERTY(QString strErrorRenamingFile READ strErrorRenamingFile NOTIFY strErrorRenamingFileChanged)
    Q_PROPERTY(QString strLocalMediaBrowser READ strLocalMediaBrowser NOTIFY strLocalMediaBrowserChanged)
    Q_PROPERTY(QString strErrorCopyingFile READ strErrorCopyingFile NOTIFY strErrorCopyingFileChanged)
    Q_PROPERTY(QString strPortScanner READ strPortScanner NOTIFY strPortScannerChanged)
    Q_PROPERTY(QString strStartIp READ strStartIp NOTIFY strStartIpChanged)
    Q_PROPERTY(QString strEndIp READ strEndIp NOTIFY strEndIpChanged)
    Q_PROPERTY(QString strPortScannerInfo READ strPortScannerInfo NOTIFY strPortScannerInfoChanged)
    Q_PROPERTY(QString strFoundIPs READ strFoundIPs NOTIFY strFoundIPsChanged)
    Q_PROPERTY(QString strTimeout READ strTimeout NOTIFY strTimeoutChanged)
    Q_PROPERTY(QString strCurrentIp READ strCurrentIp NOTIFY strCurrentIpChanged)
    Q_PROPERTY(QString strScript READ strScript NOTIFY strScriptChanged)
    Q_PROPERTY(QString strDeleteItemQuestion READ strDeleteItemQuestion NOTIFY strDeleteItemQuestionChanged)
    Q_PROPERTY(QString strShowOnStart READ strShowOnStart NOTIFY strShowOnStartChanged)
    Q_PROPERTY(QString strProgress READ strProgress NOTIFY strProgressChanged)
    Q_PROPERTY(QString strPairingCamera READ strPairingCamera NOTIFY strPairingCameraChanged)
    Q_PROPERTY(QString strDeleteCameraQuestion READ strDeleteCameraQuestion NOTIFY strDeleteCameraQuestionChanged)

public:
    // A virtual retranslate() call made while this constructor runs reaches the version of this
    // class and not an override, because the derived part does not exist yet. A subclass with
    // texts of its own therefore has to fill them from its own constructor or by a later call. The
    // members begin as null strings, so a getter called before its text is first set returns a
    // null QString. The keyword explicit keeps a bare QObject pointer from turning into a
    // translator silently, and an object created without a parent has to be deleted by its
    // creator.
    explicit AbstractTranslator(QObject *parent = nullptr);
    // The destructor is virtual through QObject, so deleting a subclass through a pointer to this
    // class or to QObject also destroys the texts that the subclass added.
    ~AbstractTranslator() override;

    // Sets every text anew from the installed translation catalogues.
    virtual void retranslate();

    // The getters do no translating: they return what was stored last, so after new catalogues are
    // installed they keep giving the former language until the texts are set again. The return is
    // by value, which is cheap because QString shares its data until one copy is modified. The
    // copy does not follow later updates, so C++ code that keeps one has to fetch it again when
    // the changed signal arrives.
    QString strError() const { return m_strError; }
    QString strClose() const { return m_strClose; }
    QString strOk() const { return m_strOk; }
    QString strCancel() const { return m_strCancel; }
    QString strYes() const { return m_strYes; }
    QString strNo() const { return m_strNo; }
    QString strApply() const { return m_strApply; }
    QString strReset() const { return m_strReset; }
    QString strSelect() const { return m_strSelect; }
    QString strBack() const { return m_strBack; }
    QString strForward() const { return m_strForward; }
    QString strSave() const { return m_strSave; }
    QString strSuccess() const { return m_strSuccess; }
    QString strSearch() const { return m_strSearch; }
    QString strSort() const { return m_strSort; }
    QString strMore() const { return m_strMore; }
    // This text is independent of strImport further down: each has its own member and signal, and
    // updating one leaves the other as it was.
    QString strImporting() const { return m_strImporting; }
    QString strDelete() const { return m_strDelete; }
    QString strUnload() const { return m_strUnload; }
    QString strUnloadAll() const { return m_strUnloadAll; }
    QString strEdit() const { return m_strEdit; }
    QString strClone() const { return m_strClone; }
    // Stored apart from strClone rather than built from it, since a translation cannot in general
    // be derived by adding an ending to another word.
    QString strCloned() const { return m_strCloned; }
    QString strErrorDeletingFile() const { return m_strErrorDeletingFile; }
    QString strCopy() const { return m_strCopy; }
    QString strPaste() const { return m_strPaste; }
    QString strCut() const { return m_strCut; }
    QString strSelectAll() const { return m_strSelectAll; }
    QString strRefresh() const { return m_strRefresh; }
    QString strDefault() const { return m_strDefault; }
    QString strIcon() const { return m_strIcon; }
    QString strAdd() const { return m_strAdd; }
    QString strExport() const { return m_strExport; }
    QString strInfo() const { return m_strInfo; }
    QString strName() const { return m_strName; }
    QString strComment() const { return m_strComment; }
    // The strSortBy texts are stored as whole captions and not assembled from strSort and a second
    // word, so a language is free to order or inflect the words as it needs. The cost is that a
    // change to strSort does not carry over to them, and each one has to be updated by itself.
    QString strSortByName() const { return m_strSortByName; }
    QString strSortByType() const { return m_strSortByType; }
    QString strSortByDate() const { return m_strSortByDate; }
    QString strSortBySize() const { return m_strSortBySize; }
    QString strSortByDistance() const { return m_strSortByDistance; }
    QString strSortByDuration() const { return m_strSortByDuration; }
    QString strAscending() const { return m_strAscending; }
    QString strDescending() const { return m_strDescending; }
    QString strStop() const { return m_strStop; }
    QString strStart() const { return m_strStart; }
    QString strAddress() const { return m_strAddress; }
    QString strPort() const { return m_strPort; }
    QString strIdle() const { return m_strIdle; }
    QString strShare() const { return m_strShare; }
    QString strImageAddedToGallery() const { return m_strImageAddedToGallery; }
    // The name ends in Error, while the file messages such as strErrorDeletingFile and
    // strErrorCopyingFile begin with it. A search for the prefix strError therefore misses this
    // one when all the failure texts have to be found.
    QString strImageAddToGalleryError() const { return m_strImageAddToGalleryError; }
    QString strEmail() const { return m_strEmail; }
    QString strOpenIn() const { return m_strOpenIn; }
    QString strFacebook() const { return m_strFacebook; }
    QString strTwitter() const { return m_strTwitter; }
    QString strHour() const { return m_strHour; }
    QString strMinute() const { return m_strMinute; }
    QString strSecond() const { return m_strSecond; }
    QString strMillisecond() const { return m_strMillisecond; }
    QString strWebsite() const { return m_strWebsite; }
    QString strHelp() const { return m_strHelp; }
    QString strConnect() const { return m_strConnect; }
    QString strDisconnect() const { return m_strDisconnect; }
    QString strOptions() const { return m_strOptions; }
    QString strClear() const { return m_strClear; }
    QString strHome() const { return m_strHome; }
    QString strAllFiles() const { return m_strAllFiles; }
    QString strScripts() const { return m_strScripts; }
    QString strImages() const { return m_strImages; }
    QString strVideos() const { return m_strVideos; }
    QString strContact() const { return m_strContact; }
    QString strPrivacy() const { return m_strPrivacy; }
    QString strProcessing() const { return m_strProcessing; }
    QString strErrorQueryingWifiNetworks() const { return m_strErrorQueryingWifiNetworks; }
    QString strCameraSettings() const { return m_strCameraSettings; }
    QString strControlCamera() const { return m_strControlCamera; }
    QString strMediaBrowser() const { return m_strMediaBrowser; }
    QString strLivePreview() const { return m_strLivePreview; }
    QString strDownloadManager() const { return m_strDownloadManager; }
    QString strCopyUrlToClipboard() const { return m_strCopyUrlToClipboard; }
    // Kept separate from strDelete, with its own storage and notification. A view bound to one of
    // them is not refreshed when only the other changes, so the choice between the two matters in
    // a binding.
    QString strRemove() const { return m_strRemove; }
    QString strDownload() const { return m_strDownload; }
    QString strDeselectAll() const { return m_strDeselectAll; }
    QString strSelectAllVideos() const { return m_strSelectAllVideos; }
    // The selection and sorting texts say Photos where the plain caption is strImages. QML finds
    // properties by their exact name, so the two words cannot be exchanged in a binding.
    QString strSelectAllPhotos() const { return m_strSelectAllPhotos; }
    QString strClearCache() const { return m_strClearCache; }
    QString strSortPhotosFirst() const { return m_strSortPhotosFirst; }
    QString strSortVideosFirst() const { return m_strSortVideosFirst; }
    QString strScriptExecutor() const { return m_strScriptExecutor; }
    QString strImport() const { return m_strImport; }
    QString strRename() const { return m_strRename; }
    // Three separate texts concern deleting: this one, strDeleteItemQuestion and
    // strDeleteCameraQuestion. None is a fallback for another, so a change of wording meant for
    // all of them has to be made three times.
    QString strWarningDeleteFile() const { return m_strWarningDeleteFile; }
    QString strFilename() const { return m_strFilename; }
    QString strErrorRenamingFile() const { return m_strErrorRenamingFile; }
    QString strLocalMediaBrowser() const { return m_strLocalMediaBrowser; }
    QString strErrorCopyingFile() const { return m_strErrorCopyingFile; }
    QString strPortScanner() const { return m_strPortScanner; }
    QString strStartIp() const { return m_strStartIp; }
    QString strEndIp() const { return m_strEndIp; }
    QString strPortScannerInfo() const { return m_strPortScannerInfo; }
    // The capital letters differ from strStartIp, strEndIp and strCurrentIp. Property names are
    // case sensitive, and a misspelt one such as strFoundIps reads as undefined in QML at run time
    // instead of stopping the C++ build.
    QString strFoundIPs() const { return m_strFoundIPs; }
    QString strTimeout() const { return m_strTimeout; }
    QString strCurrentIp() const { return m_strCurrentIp; }
    QString strScript() const { return m_strScript; }
    QString strDeleteItemQuestion() const { return m_strDeleteItemQuestion; }
    QString strShowOnStart() const { return m_strShowOnStart; }
    QString strProgress() const { return m_strProgress; }
    QString strPairingCamera() const { return m_strPairingCamera; }
    QString strDeleteCameraQuestion() const { return m_strDeleteCameraQuestion; }

signals:
    // Qt's meta-object compiler generates the bodies of these signals, so they must not be defined
    // by hand. The NOTIFY entry of each property names one of them, and a QML binding reads its
    // property again only when that signal is emitted. A text replaced without its signal would
    // leave the old words on screen, although the getter already returned the new ones. The
    // argument carries the new text, which lets a C++ receiver use it directly, while a receiver
    // that does not need it can be a slot without parameters.
    void strErrorChanged(QString strError);
    void strCloseChanged(QString strClose);
    void strOkChanged(QString strOk);
    void strCancelChanged(QString strCancel);
    void strYesChanged(QString strYes);
    void strNoChanged(QString strNo);
    void strApplyChanged(QString strApply);
    void strResetChanged(QString strReset);
    void strSelectChanged(QString strSelect);
    void strBackChanged(QString strBack);
    void strForwardChanged(QString strForward);
    void strSaveChanged(QString strSave);
    void strSuccessChanged(QString strSuccess);
    void strSearchChanged(QString strSearch);
    void strSortChanged(QString strSort);
    void strMoreChanged(QString strMore);
    void strImportingChanged(QString strImporting);
    void strDeleteChanged(QString strDelete);
    void strUnloadChanged(QString strUnload);
    void strUnloadAllChanged(QString strUnloadAll);
    void strEditChanged(QString strEdit);
    void strCloneChanged(QString strClone);
    // The signals share one parameter list, so the compiler cannot tell strClonedChanged from
    // strCloneChanged when a connection or an assignText call names the wrong one. The mistake
    // shows only at run time, as a caption that does not refresh.
    void strClonedChanged(QString strCloned);
    void strErrorDeletingFileChanged(QString strErrorDeletingFile);
    void strCopyChanged(QString strCopy);
    void strPasteChanged(QString strPaste);
    void strCutChanged(QString strCut);
    void strSelectAllChanged(QString strSelectAll);
    void strRefreshChanged(QString strRefresh);
    void strDefaultChanged(QString strDefault);
    void strIconChanged(QString strIcon);
    void strAddChanged(QString strAdd);
    void strExportChanged(QString strExport);
    void strInfoChanged(QString strInfo);
    void strNameChanged(QString strName);
    void strCommentChanged(QString strComment);
    void strSortByNameChanged(QString strSortByName);
    void strSortByTypeChanged(QString strSortByType);
    void strSortByDateChanged(QString strSortByDate);
    void strSortBySizeChanged(QString strSortBySize);
    void strSortByDistanceChanged(QString strSortByDistance);
    void strSortByDurationChanged(QString strSortByDuration);
    void strAscendingChanged(QString strAscending);
    void strDescendingChanged(QString strDescending);
    void strStopChanged(QString strStop);
    void strStartChanged(QString strStart);
    void strAddressChanged(QString strAddress);
    void strPortChanged(QString strPort);
    void strIdleChanged(QString strIdle);
    void strShareChanged(QString strShare);
    void strImageAddedToGalleryChanged(QString strImageAddedToGallery);
    void strImageAddToGalleryErrorChanged(QString strImageAddToGalleryError);
    void strEmailChanged(QString strEmail);
    void strOpenInChanged(QString strOpenIn);
    // A text that reads the same in both languages, as a brand name often does, compares equal in
    // assignText. Its signal then stays silent during a language change, and a receiver must not
    // treat the silence as a sign that the change did not happen.
    void strFacebookChanged(QString strFacebook);
    void strTwitterChanged(QString strTwitter);
    void strHourChanged(QString strHour);
    void strMinuteChanged(QString strMinute);
    void strSecondChanged(QString strSecond);
    void strMillisecondChanged(QString strMillisecond);
    void strWebsiteChanged(QString strWebsite);
    void strHelpChanged(QString strHelp);
    void strConnectChanged(QString strConnect);
    void strDisconnectChanged(QString strDisconnect);
    void strOptionsChanged(QString strOptions);
    void strClearChanged(QString strClear);
    void strHomeChanged(QString strHome);
    void strAllFilesChanged(QString strAllFiles);
    void strScriptsChanged(QString strScripts);
    void strImagesChanged(QString strImages);
    void strVideosChanged(QString strVideos);
    void strContactChanged(QString strContact);
    void strPrivacyChanged(QString strPrivacy);
    void strProcessingChanged(QString strProcessing);
    // Signals go out text by text, with no closing signal for a completed language change declared
    // here. A receiver that combines two texts can run when the first is already in the new
    // language and the second is still in the old one, and it runs again when the second arrives.
    // It should therefore put up with a mixed state for a moment.
    void strErrorQueryingWifiNetworksChanged(QString strErrorQueryingWifiNetworks);
    void strCameraSettingsChanged(QString strCameraSettings);
    void strControlCameraChanged(QString strControlCamera);
    void strMediaBrowserChanged(QString strMediaBrowser);
    void strLivePreviewChanged(QString strLivePreview);
    void strDownloadManagerChanged(QString strDownloadManager);
    void strCopyUrlToClipboardChanged(QString strCopyUrlToClipboard);
    void strRemoveChanged(QString strRemove);
    void strDownloadChanged(QString strDownload);
    void strDeselectAllChanged(QString strDeselectAll);
    void strSelectAllVideosChanged(QString strSelectAllVideos);
    void strSelectAllPhotosChanged(QString strSelectAllPhotos);
    void strClearCacheChanged(QString strClearCache);
    void strSortPhotosFirstChanged(QString strSortPhotosFirst);
    void strSortVideosFirstChanged(QString strSortVideosFirst);
    void strScriptExecutorChanged(QString strScriptExecutor);
    void strImportChanged(QString strImport);
    void strRenameChanged(QString strRename);
    void strWarningDeleteFileChanged(QString strWarningDeleteFile);
    void strFilenameChanged(QString strFilename);
    void strErrorRenamingFileChanged(QString strErrorRenamingFile);
    void strLocalMediaBrowserChanged(QString strLocalMediaBrowser);
    // Reading the getter inside a receiver gives the latest stored text, even if another receiver
    // has updated it again in the meantime. The signal argument gives the text as it was when this
    // emission began.
    void strErrorCopyingFileChanged(QString strErrorCopyingFile);
    void strPortScannerChanged(QString strPortScanner);
    void strStartIpChanged(QString strStartIp);
    void strEndIpChanged(QString strEndIp);
    void strPortScannerInfoChanged(QString strPortScannerInfo);
    void strFoundIPsChanged(QString strFoundIPs);
    void strTimeoutChanged(QString strTimeout);
    void strCurrentIpChanged(QString strCurrentIp);
    void strScriptChanged(QString strScript);
    void strDeleteItemQuestionChanged(QString strDeleteItemQuestion);
    void strShowOnStartChanged(QString strShowOnStart);
    void strProgressChanged(QString strProgress);
    void strPairingCameraChanged(QString strPairingCamera);
    void strDeleteCameraQuestionChanged(QString strDeleteCameraQuestion);

public slots:
    // Being public slots, these can be called from QML and connected to any signal that delivers a
    // QString, even though the properties themselves have no WRITE accessor and cannot be
    // assigned. The result follows the convention of assignText: true when the text was replaced
    // and announced, false when it was already the same. False is therefore not a failure, and a
    // caller that only wants the text to be in place can ignore it.
    bool update_strError(QString strError);
    bool update_strClose(QString strClose);
    bool update_strOk(QString strOk);
    bool update_strCancel(QString strCancel);
    bool update_strYes(QString strYes);
    bool update_strNo(QString strNo);
    bool update_strApply(QString strApply);
    bool update_strReset(QString strReset);
    bool update_strSelect(QString strSelect);
    bool update_strBack(QString strBack);
    bool update_strForward(QString strForward);
    bool update_strSave(QString strSave);
    bool update_strSuccess(QString strSuccess);
    bool update_strSearch(QString strSearch);
    bool update_strSort(QString strSort);
    bool update_strMore(QString strMore);
    bool update_strImporting(QString strImporting);
    bool update_strDelete(QString strDelete);
    bool update_strUnload(QString strUnload);
    bool update_strUnloadAll(QString strUnloadAll);
    bool update_strEdit(QString strEdit);
    bool update_strClone(QString strClone);
    bool update_strCloned(QString strCloned);
    // A text set from outside lasts only until the next retranslate(), which sets the texts anew.
    // Wording that has to survive a language change belongs in the catalogues or in an override of
    // that method.
    bool update_strErrorDeletingFile(QString strErrorDeletingFile);
    bool update_strCopy(QString strCopy);
    bool update_strPaste(QString strPaste);
    bool update_strCut(QString strCut);
    bool update_strSelectAll(QString strSelectAll);
    bool update_strRefresh(QString strRefresh);
    bool update_strDefault(QString strDefault);
    bool update_strIcon(QString strIcon);
    bool update_strAdd(QString strAdd);
    bool update_strExport(QString strExport);
    bool update_strInfo(QString strInfo);
    bool update_strName(QString strName);
    bool update_strComment(QString strComment);
    bool update_strSortByName(QString strSortByName);
    bool update_strSortByType(QString strSortByType);
    bool update_strSortByDate(QString strSortByDate);
    bool update_strSortBySize(QString strSortBySize);
    bool update_strSortByDistance(QString strSortByDistance);
    bool update_strSortByDuration(QString strSortByDuration);
    bool update_strAscending(QString strAscending);
    bool update_strDescending(QString strDescending);
    bool update_strStop(QString strStop);
    bool update_strStart(QString strStart);
    bool update_strAddress(QString strAddress);
    bool update_strPort(QString strPort);
    bool update_strIdle(QString strIdle);
    bool update_strShare(QString strShare);
    bool update_strImageAddedToGallery(QString strImageAddedToGallery);
    // The slot name repeats the property name exactly after update_, including the order of its
    // words. Keeping to this pattern matters for callers that use the slot by name, as QML and
    // string-based connections do, because a wrong name is found only at run time there.
    bool update_strImageAddToGalleryError(QString strImageAddToGalleryError);
    bool update_strEmail(QString strEmail);
    bool update_strOpenIn(QString strOpenIn);
    bool update_strFacebook(QString strFacebook);
    bool update_strTwitter(QString strTwitter);
    bool update_strHour(QString strHour);
    bool update_strMinute(QString strMinute);
    bool update_strSecond(QString strSecond);
    bool update_strMillisecond(QString strMillisecond);
    bool update_strWebsite(QString strWebsite);
    bool update_strHelp(QString strHelp);
    bool update_strConnect(QString strConnect);
    bool update_strDisconnect(QString strDisconnect);
    bool update_strOptions(QString strOptions);
    bool update_strClear(QString strClear);
    bool update_strHome(QString strHome);
    bool update_strAllFiles(QString strAllFiles);
    bool update_strScripts(QString strScripts);
    bool update_strImages(QString strImages);
    bool update_strVideos(QString strVideos);
    bool update_strContact(QString strContact);
    bool update_strPrivacy(QString strPrivacy);
    bool update_strProcessing(QString strProcessing);
    // There is no locking around the stored texts, so an update and the reads of the same object
    // have to take place in one thread. Another thread can hand over a text through a queued
    // connection, which runs the slot in the thread the object belongs to.
    bool update_strErrorQueryingWifiNetworks(QString strErrorQueryingWifiNetworks);
    bool update_strCameraSettings(QString strCameraSettings);
    bool update_strControlCamera(QString strControlCamera);
    bool update_strMediaBrowser(QString strMediaBrowser);
    bool update_strLivePreview(QString strLivePreview);
    bool update_strDownloadManager(QString strDownloadManager);
    bool update_strCopyUrlToClipboard(QString strCopyUrlToClipboard);
    bool update_strRemove(QString strRemove);
    bool update_strDownload(QString strDownload);
    bool update_strDeselectAll(QString strDeselectAll);
    bool update_strSelectAllVideos(QString strSelectAllVideos);
    bool update_strSelectAllPhotos(QString strSelectAllPhotos);
    bool update_strClearCache(QString strClearCache);
    bool update_strSortPhotosFirst(QString strSortPhotosFirst);
    bool update_strSortVideosFirst(QString strSortVideosFirst);
    bool update_strScriptExecutor(QString strScriptExecutor);
    bool update_strImport(QString strImport);
    bool update_strRename(QString strRename);
    bool update_strWarningDeleteFile(QString strWarningDeleteFile);
    bool update_strFilename(QString strFilename);
    bool update_strErrorRenamingFile(QString strErrorRenamingFile);
    bool update_strLocalMediaBrowser(QString strLocalMediaBrowser);
    bool update_strErrorCopyingFile(QString strErrorCopyingFile);
    bool update_strPortScanner(QString strPortScanner);
    bool update_strStartIp(QString strStartIp);
    bool update_strEndIp(QString strEndIp);
    bool update_strPortScannerInfo(QString strPortScannerInfo);
    // An empty string is an ordinary value here and does clear a text that had content. On a text
    // that was never set it has no effect, since QString treats null and empty as equal: the
    // comparison succeeds, nothing is stored and no signal is sent.
    bool update_strFoundIPs(QString strFoundIPs);
    bool update_strTimeout(QString strTimeout);
    bool update_strCurrentIp(QString strCurrentIp);
    bool update_strScript(QString strScript);
    bool update_strDeleteItemQuestion(QString strDeleteItemQuestion);
    bool update_strShowOnStart(QString strShowOnStart);
    bool update_strProgress(QString strProgress);
    bool update_strPairingCamera(QString strPairingCamera);
    bool update_strDeleteCameraQuestion(QString strDeleteCameraQuestion);

protected:
    // Stores a text and announces it only if it differs. Table is deduced from the signal pointer:
    // a signal declared in this class gives AbstractTranslator, even when it is named through a
    // subclass, and a signal added by a subclass gives that subclass. A subclass can thus pass its
    // own member and signal without repeating this code. Member and signal have to belong to the
    // same text, which the compiler cannot check: m_strClose with strOkChanged would compile and
    // leave the bindings of strClose stale. An override of retranslate() that handles such extra
    // texts must also call this class's version, or the general texts keep their former language.
    template<class Table>
    bool assignText(QString &member, const QString &text, void (Table::*changed)(QString))
    {
        // The comparison is exact and case sensitive, so going from "Ok" to "OK" counts as a
        // change. With "Close" stored, passing "Close" again ends here with false, which spares
        // the bindings a needless evaluation. It also ends a loop in which a receiver of the
        // signal sends the same text back.
        if (member == text)
            return false;
        // The store has to come before the signal. Receivers connected directly run inside the
        // emission, and a QML binding calls the getter at that moment; in the opposite order it
        // would read the old text and get no second notice.
        member = text;
        // The cast is needed because the signal pointer may belong to a subclass, while this has
        // the type of the base. It is unchecked, so the object must really be a Table; a subclass
        // signal may be used only once construction of that subclass has begun. The outer
        // parentheses are required, since a function call binds tighter than ->*. The signal takes
        // its argument by value, so a receiver that updates the same text again does not alter
        // what the remaining receivers of this emission are given.
        emit (static_cast<Table *>(this)->*changed)(member);
        // With direct connections the receivers have already run by now, so the caller gets true
        // after the views have been told. For example, "Close" replaced by "Schließen" is stored,
        // announced once and reported as true; an immediate second call with "Schließen" returns
        // false.
        return true;
    }

private:
    // The texts are private, so a subclass cannot write to them directly and has to go through the
    // update_ slots. This prevents a subclass from changing a general text without its signal. For
    // texts of its own, a subclass declares its own members and hands them to assignText by
    // reference.
    QString m_strError;
    QString m_strClose;
    QString m_strOk;
    QString m_strCancel;
    QString m_strYes;
    QString m_strNo;
    QString m_strApply;
    QString m_strReset;
    QString m_strSelect;
    QString m_strBack;
    QString m_strForward;
    QString m_strSave;
    QString m_strSuccess;
    QString m_strSearch;
    QString m_strSort;
    QString m_strMore;
    QString m_strImporting;
    QString m_strDelete;
    QString m_strUnload;
    QString m_strUnloadAll;
    QString m_strEdit;
    QString m_strClone;
    QString m_strCloned;
    QString m_strErrorDeletingFile;
    QString m_strCopy;
    QString m_strPaste;
    QString m_strCut;
    QString m_strSelectAll;
    QString m_strRefresh;
    QString m_strDefault;
    QString m_strIcon;
    QString m_strAdd;
    QString m_strExport;
    QString m_strInfo;
    QString m_strName;
    QString m_strComment;
    QString m_strSortByName;
    QString m_strSortByType;
    QString m_strSortByDate;
    QString m_strSortBySize;
    QString m_strSortByDistance;
    QString m_strSortByDuration;
    QString m_strAscending;
    QString m_strDescending;
    QString m_strStop;
    QString m_strStart;
    QString m_strAddress;
    QString m_strPort;
    QString m_strIdle;
    QString m_strShare;
    QString m_strImageAddedToGallery;
    // Each message is held whether or not it is on display, so a view can show it at once without
    // a catalogue lookup, and one that is already open is refreshed through its binding.
    QString m_strImageAddToGalleryError;
    QString m_strEmail;
    QString m_strOpenIn;
    QString m_strFacebook;
    QString m_strTwitter;
    QString m_strHour;
    QString m_strMinute;
    QString m_strSecond;
    QString m_strMillisecond;
    QString m_strWebsite;
    QString m_strHelp;
    QString m_strConnect;
    QString m_strDisconnect;
    QString m_strOptions;
    QString m_strClear;
    QString m_strHome;
    QString m_strAllFiles;
    QString m_strScripts;
    QString m_strImages;
    QString m_strVideos;
    QString m_strContact;
    QString m_strPrivacy;
    QString m_strProcessing;
    QString m_strErrorQueryingWifiNetworks;
    QString m_strCameraSettings;
    QString m_strControlCamera;
    QString m_strMediaBrowser;
    QString m_strLivePreview;
    QString m_strDownloadManager;
    QString m_strCopyUrlToClipboard;
    QString m_strRemove;
    QString m_strDownload;
    QString m_strDeselectAll;
    QString m_strSelectAllVideos;
    QString m_strSelectAllPhotos;
    QString m_strClearCache;
    QString m_strSortPhotosFirst;
    QString m_strSortVideosFirst;
    QString m_strScriptExecutor;
    // The members do not depend on one another, and their order has no effect on behaviour. It
    // runs parallel to the order of the getters, signals and slots, which makes a gap easy to spot
    // when a text is added.
    QString m_strImport;
    QString m_strRename;
    QString m_strWarningDeleteFile;
    QString m_strFilename;
    QString m_strErrorRenamingFile;
    QString m_strLocalMediaBrowser;
    QString m_strErrorCopyingFile;
    QString m_strPortScanner;
    QString m_strStartIp;
    QString m_strEndIp;
    QString m_strPortScannerInfo;
    QString m_strFoundIPs;
    QString m_strTimeout;
    QString m_strCurrentIp;
    QString m_strScript;
    QString m_strDeleteItemQuestion;
    QString m_strShowOnStart;
    QString m_strProgress;
    QString m_strPairingCamera;
    // A further text needs a member here together with its property, getter, signal and slot, and
    // it has to be set in retranslate() as well, or it would stay empty or keep its former
    // language. Adding a member changes the size of the class, so subclasses and other code
    // compiled against this header have to be rebuilt with it.
    QString m_strDeleteCameraQuestion;
};
