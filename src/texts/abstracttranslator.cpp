/*
 * Holds the texts of the interface as members, each with a setter and a change signal, and fills
 * them in one place. Control runs from retranslate, which looks up the wordings with tr for the
 * language installed at that moment, through the setters into assignText. The constructor sets no
 * text, so retranslate has to run before the texts are used and again after a change of language.
 * A new text needs its member, its signal, its setter and its line in retranslate.
 */
#include "texts/abstracttranslator.h"

// A parent, when given, owns the object and deletes it, as with any QObject.
AbstractTranslator::AbstractTranslator(QObject *parent)
    : QObject(parent)
{
}

AbstractTranslator::~AbstractTranslator() = default;

// The English text is also the lookup key, so rewording it leaves its existing translations
// unmatched, and the English shows until the translation files follow. Each line sets a different
// member, so the order of the lines does not change the outcome. The setters' results are not
// used.
void AbstractTranslator::retranslate()
{
    update_strError(tr("Error"));
    update_strClose(tr("Close"));
    update_strOk(tr("Ok"));
    update_strCancel(tr("Cancel"));
    update_strYes(tr("Yes"));
    update_strNo(tr("No"));
    update_strReset(tr("Reset"));
    update_strApply(tr("Apply"));
    update_strSelect(tr("Select"));
    update_strBack(tr("Back"));
    update_strForward(tr("Forward"));
    update_strSave(tr("Save"));
    update_strSuccess(tr("Success"));
    update_strSearch(tr("Search"));
    update_strSort(tr("Sort"));
    // The second argument explains the meaning to translators. It belongs to the lookup key, so
    // changing it has the same effect on existing translations as changing the text.
    update_strMore(tr("More", "(in the sense of more functions, menu entries, etc.)"));
    update_strImporting(tr("Importing"));
    update_strDelete(tr("Delete"));
    // Name and wording differ here: strUnload reads "Remove from map", while the bare "Remove" is
    // strRemove.
    update_strUnload(tr("Remove from map"));
    update_strUnloadAll(tr("Remove all from map"));
    update_strEdit(tr("Edit"));
    update_strClone(tr("Clone"));
    // Tells of a finished act, where strClone names the action; many languages need two different
    // word forms.
    update_strCloned(tr("Cloned"));
    update_strCopy(tr("Copy"));
    update_strPaste(tr("Paste"));
    update_strCut(tr("Cut"));
    update_strSelectAll(tr("Select all"));
    update_strRefresh(tr("Refresh"));
    update_strDefault(tr("Default"));
    update_strIcon(tr("Icon"));
    update_strAdd(tr("Add"));
    update_strExport(tr("Export"));
    update_strInfo(tr("Info"));
    update_strName(tr("Name"));
    update_strComment(tr("Comment"));
    // The sort criteria are whole phrases. Joining "Sort by" and a noun at run time would force
    // English word order and endings on every language.
    update_strSortByName(tr("Sort by name"));
    update_strSortByType(tr("Sort by type"));
    update_strSortByDate(tr("Sort by date"));
    update_strSortBySize(tr("Sort by size"));
    update_strSortByDistance(tr("Sort by distance"));
    update_strSortByDuration(tr("Sort by duration"));
    // The full stop belongs to the abbreviation. A translation may do without it, so code must not
    // count on finding it.
    update_strAscending(tr("asc."));
    update_strDescending(tr("desc."));
    // tr leaves %1 in place, and the text is complete only after QString::arg has filled it:
    // "a.jpg" gives "Error while deleting file 'a.jpg'."
    update_strErrorDeletingFile(tr("Error while deleting file '%1'."));
    update_strStop(tr("Stop"));
    update_strStart(tr("Start"));
    update_strAddress(tr("Address"));
    update_strPort(tr("Port"));
    update_strIdle(tr("Idle"));
    update_strShare(tr("Share"));
    update_strImageAddedToGallery(tr("The image has been successfully added to the system image gallery."));
    update_strImageAddToGalleryError(tr("Error while adding image to the system gallery."));
    update_strEmail(tr("Email"));
    update_strOpenIn(tr("Open in"));
    // Proper names go through tr like the rest, which lets a language with another script write
    // them in its own way.
    update_strFacebook(tr("Facebook"));
    update_strTwitter(tr("Twitter"));
    // The note asks translators for an abbreviation. "Hour" without the note would be a separate
    // entry, so a full-length form can exist beside this one.
    update_strHour(tr("Hour", "short form"));
    update_strMinute(tr("Min.", "short form"));
    update_strSecond(tr("Sec.", "short form"));
    update_strMillisecond(tr("Ms.", "short form"));
    update_strHelp(tr("Help"));
    update_strWebsite(tr("Website"));
    update_strConnect(tr("Connect"));
    update_strDisconnect(tr("Disconnect"));
    update_strOptions(tr("Options"));
    update_strHome(tr("Home"));
    update_strClear(tr("Clear"));
    update_strAllFiles(tr("All files"));
    update_strScripts(tr("Scripts"));
    update_strImages(tr("Images"));
    update_strVideos(tr("Videos"));
    update_strContact(tr("Contact"));
    update_strPrivacy(tr("Privacy policy"));
    update_strProcessing(tr("Processing"));
    update_strErrorQueryingWifiNetworks(tr("Error querying the list of available Wifi networks."));
    update_strCameraSettings(tr("Camera settings"));
    update_strControlCamera(tr("Control camera"));
    update_strMediaBrowser(tr("Media browser"));
    update_strLivePreview(tr("Live preview"));
    update_strDownloadManager(tr("Download manager"));
    update_strCopyUrlToClipboard(tr("Copy URL to clipboard"));
    update_strRemove(tr("Remove"));
    update_strDownload(tr("Download"));
    update_strDeselectAll(tr("Deselect all"));
    update_strSelectAllVideos(tr("Select all videos"));
    update_strSelectAllPhotos(tr("Select all photos"));
    update_strClearCache(tr("Clear cache"));
    update_strSortPhotosFirst(tr("Photos first"));
    update_strSortVideosFirst(tr("Videos first"));
    update_strScriptExecutor(tr("Script executor"));
    update_strImport(tr("Import"));
    update_strRename(tr("Rename"));
    // Question and warning share one entry, so a translation can join or reorder the two
    // sentences.
    update_strWarningDeleteFile(tr("Do you really want to delete the file? This cannot be undone."));
    update_strFilename(tr("Filename"));
    update_strErrorRenamingFile(tr("Error while renaming file. Make sure that the file is not in use."));
    update_strLocalMediaBrowser(tr("Local media browser"));
    // Here %1 is the target of the saving, as the word "to" shows, not the file that is read. With
    // "b.jpg" the text becomes "Error while saving file to 'b.jpg'."
    update_strErrorCopyingFile(tr("Error while saving file to '%1'."));
    update_strPortScanner(tr("Port scanner"));
    update_strStartIp(tr("Start IP"));
    update_strEndIp(tr("End IP"));
    update_strPortScannerInfo(tr("The port scanner searches for devices in the Wifi network. It can help with finding connected cameras."));
    update_strFoundIPs(tr("Found IPs"));
    update_strTimeout(tr("Timeout"));
    update_strCurrentIp(tr("Current IP"));
    update_strScript(tr("Script"));
    update_strDeleteItemQuestion(tr("Do you realy want to remove the item?"));
    update_strShowOnStart(tr("Show on start"));
    update_strProgress(tr("Progress"));
    // The three dots are part of the text; code that shows it must not add its own.
    update_strPairingCamera(tr("Pairing with camera..."));
    update_strDeleteCameraQuestion(tr("Do you really want to delete the camera?"));
}

// Does no comparing or storing of its own: it hands assignText the member, the new text and the
// signal, and returns what assignText answers. Member and signal must belong together, here as in
// the setters below. With a mixed-up pair one text would change while the signal of another is
// passed along.
bool AbstractTranslator::update_strError(QString strError)
{
    return assignText(m_strError, strError, &AbstractTranslator::strErrorChanged);
}

// Nothing in the setter checks the argument, so an empty text is handed on like any other.
bool AbstractTranslator::update_strClose(QString strClose)
{
    return assignText(m_strClose, strClose, &AbstractTranslator::strCloseChanged);
}

bool AbstractTranslator::update_strOk(QString strOk)
{
    return assignText(m_strOk, strOk, &AbstractTranslator::strOkChanged);
}

bool AbstractTranslator::update_strCancel(QString strCancel)
{
    return assignText(m_strCancel, strCancel, &AbstractTranslator::strCancelChanged);
}

bool AbstractTranslator::update_strYes(QString strYes)
{
    return assignText(m_strYes, strYes, &AbstractTranslator::strYesChanged);
}

// Yes and No are set by separate calls. Code that runs between the two, such as a slot called
// directly, can find one in the new language and the other still in the old.
bool AbstractTranslator::update_strNo(QString strNo)
{
    return assignText(m_strNo, strNo, &AbstractTranslator::strNoChanged);
}

// Stands before the setter of strReset although retranslate sets strReset first. The two share no
// state, so either order works.
bool AbstractTranslator::update_strApply(QString strApply)
{
    return assignText(m_strApply, strApply, &AbstractTranslator::strApplyChanged);
}

bool AbstractTranslator::update_strReset(QString strReset)
{
    return assignText(m_strReset, strReset, &AbstractTranslator::strResetChanged);
}

// The bare verb. The phrases for selecting everything, all videos or all photos are members of
// their own.
bool AbstractTranslator::update_strSelect(QString strSelect)
{
    return assignText(m_strSelect, strSelect, &AbstractTranslator::strSelectChanged);
}

bool AbstractTranslator::update_strBack(QString strBack)
{
    return assignText(m_strBack, strBack, &AbstractTranslator::strBackChanged);
}

bool AbstractTranslator::update_strForward(QString strForward)
{
    return assignText(m_strForward, strForward, &AbstractTranslator::strForwardChanged);
}

// A wording set from outside lasts only until the next retranslate, which puts the result of tr
// back.
bool AbstractTranslator::update_strSave(QString strSave)
{
    return assignText(m_strSave, strSave, &AbstractTranslator::strSaveChanged);
}

bool AbstractTranslator::update_strSuccess(QString strSuccess)
{
    return assignText(m_strSuccess, strSuccess, &AbstractTranslator::strSuccessChanged);
}

bool AbstractTranslator::update_strSearch(QString strSearch)
{
    return assignText(m_strSearch, strSearch, &AbstractTranslator::strSearchChanged);
}

// Names sorting in general; the criteria and the two directions have texts of their own.
bool AbstractTranslator::update_strSort(QString strSort)
{
    return assignText(m_strSort, strSort, &AbstractTranslator::strSortChanged);
}

// Receives only the finished text. The translator's note stays behind in the tr call, so a caller
// cannot pass one here.
bool AbstractTranslator::update_strMore(QString strMore)
{
    return assignText(m_strMore, strMore, &AbstractTranslator::strMoreChanged);
}

// Describes an import under way, while strImport names the action that starts one.
bool AbstractTranslator::update_strImporting(QString strImporting)
{
    return assignText(m_strImporting, strImporting, &AbstractTranslator::strImportingChanged);
}

// Kept apart from strRemove. A language may use one word for both, but merging the members would
// take the choice from the others.
bool AbstractTranslator::update_strDelete(QString strDelete)
{
    return assignText(m_strDelete, strDelete, &AbstractTranslator::strDeleteChanged);
}

bool AbstractTranslator::update_strUnload(QString strUnload)
{
    return assignText(m_strUnload, strUnload, &AbstractTranslator::strUnloadChanged);
}

// Has its own entry beside strUnload, because the plural cannot be formed by putting a word into
// the singular phrase.
bool AbstractTranslator::update_strUnloadAll(QString strUnloadAll)
{
    return assignText(m_strUnloadAll, strUnloadAll, &AbstractTranslator::strUnloadAllChanged);
}

bool AbstractTranslator::update_strEdit(QString strEdit)
{
    return assignText(m_strEdit, strEdit, &AbstractTranslator::strEditChanged);
}

bool AbstractTranslator::update_strClone(QString strClone)
{
    return assignText(m_strClone, strClone, &AbstractTranslator::strCloneChanged);
}

bool AbstractTranslator::update_strCloned(QString strCloned)
{
    return assignText(m_strCloned, strCloned, &AbstractTranslator::strClonedChanged);
}

// The text passed in must still contain %1. Without it QString::arg finds no marker, prints a
// warning and leaves the file name out of the message.
bool AbstractTranslator::update_strErrorDeletingFile(QString strErrorDeletingFile)
{
    return assignText(m_strErrorDeletingFile, strErrorDeletingFile, &AbstractTranslator::strErrorDeletingFileChanged);
}

bool AbstractTranslator::update_strCopy(QString strCopy)
{
    return assignText(m_strCopy, strCopy, &AbstractTranslator::strCopyChanged);
}

bool AbstractTranslator::update_strPaste(QString strPaste)
{
    return assignText(m_strPaste, strPaste, &AbstractTranslator::strPasteChanged);
}

bool AbstractTranslator::update_strCut(QString strCut)
{
    return assignText(m_strCut, strCut, &AbstractTranslator::strCutChanged);
}

// Says nothing about the kind of entry; strSelectAllVideos and strSelectAllPhotos do.
bool AbstractTranslator::update_strSelectAll(QString strSelectAll)
{
    return assignText(m_strSelectAll, strSelectAll, &AbstractTranslator::strSelectAllChanged);
}

bool AbstractTranslator::update_strRefresh(QString strRefresh)
{
    return assignText(m_strRefresh, strRefresh, &AbstractTranslator::strRefreshChanged);
}

// "Default" is the word to be shown, not a fallback: no other text here falls back to it.
bool AbstractTranslator::update_strDefault(QString strDefault)
{
    return assignText(m_strDefault, strDefault, &AbstractTranslator::strDefaultChanged);
}

// Holds the word for an icon, neither a picture nor a path to one.
bool AbstractTranslator::update_strIcon(QString strIcon)
{
    return assignText(m_strIcon, strIcon, &AbstractTranslator::strIconChanged);
}

bool AbstractTranslator::update_strAdd(QString strAdd)
{
    return assignText(m_strAdd, strAdd, &AbstractTranslator::strAddChanged);
}

bool AbstractTranslator::update_strExport(QString strExport)
{
    return assignText(m_strExport, strExport, &AbstractTranslator::strExportChanged);
}

bool AbstractTranslator::update_strInfo(QString strInfo)
{
    return assignText(m_strInfo, strInfo, &AbstractTranslator::strInfoChanged);
}

// The general word; a file's name has strFilename, which many languages write differently.
bool AbstractTranslator::update_strName(QString strName)
{
    return assignText(m_strName, strName, &AbstractTranslator::strNameChanged);
}

bool AbstractTranslator::update_strComment(QString strComment)
{
    return assignText(m_strComment, strComment, &AbstractTranslator::strCommentChanged);
}

// Names the criterion and leaves the direction open, which strAscending and strDescending supply.
// The same goes for the criteria that follow.
bool AbstractTranslator::update_strSortByName(QString strSortByName)
{
    return assignText(m_strSortByName, strSortByName, &AbstractTranslator::strSortByNameChanged);
}

bool AbstractTranslator::update_strSortByType(QString strSortByType)
{
    return assignText(m_strSortByType, strSortByType, &AbstractTranslator::strSortByTypeChanged);
}

bool AbstractTranslator::update_strSortByDate(QString strSortByDate)
{
    return assignText(m_strSortByDate, strSortByDate, &AbstractTranslator::strSortByDateChanged);
}

bool AbstractTranslator::update_strSortBySize(QString strSortBySize)
{
    return assignText(m_strSortBySize, strSortBySize, &AbstractTranslator::strSortBySizeChanged);
}

bool AbstractTranslator::update_strSortByDistance(QString strSortByDistance)
{
    return assignText(m_strSortByDistance, strSortByDistance, &AbstractTranslator::strSortByDistanceChanged);
}

bool AbstractTranslator::update_strSortByDuration(QString strSortByDuration)
{
    return assignText(m_strSortByDuration, strSortByDuration, &AbstractTranslator::strSortByDurationChanged);
}

// An abbreviation in lower case, meant to stand with other words. Code that begins a line with it
// has to live with the small letter.
bool AbstractTranslator::update_strAscending(QString strAscending)
{
    return assignText(m_strAscending, strAscending, &AbstractTranslator::strAscendingChanged);
}

bool AbstractTranslator::update_strDescending(QString strDescending)
{
    return assignText(m_strDescending, strDescending, &AbstractTranslator::strDescendingChanged);
}

bool AbstractTranslator::update_strStop(QString strStop)
{
    return assignText(m_strStop, strStop, &AbstractTranslator::strStopChanged);
}

// The bare word. strStartIp and strShowOnStart also contain "start" but are translated as whole
// phrases, so a change here does not reach them.
bool AbstractTranslator::update_strStart(QString strStart)
{
    return assignText(m_strStart, strStart, &AbstractTranslator::strStartChanged);
}

bool AbstractTranslator::update_strAddress(QString strAddress)
{
    return assignText(m_strAddress, strAddress, &AbstractTranslator::strAddressChanged);
}

// A caption and therefore a QString; the port number itself is not kept here.
bool AbstractTranslator::update_strPort(QString strPort)
{
    return assignText(m_strPort, strPort, &AbstractTranslator::strPortChanged);
}

bool AbstractTranslator::update_strIdle(QString strIdle)
{
    return assignText(m_strIdle, strIdle, &AbstractTranslator::strIdleChanged);
}

bool AbstractTranslator::update_strShare(QString strShare)
{
    return assignText(m_strShare, strShare, &AbstractTranslator::strShareChanged);
}

// Worded for success only. The failure has its own text in strImageAddToGalleryError, so the
// caller must pick by outcome.
bool AbstractTranslator::update_strImageAddedToGallery(QString strImageAddedToGallery)
{
    return assignText(m_strImageAddedToGallery, strImageAddedToGallery, &AbstractTranslator::strImageAddedToGalleryChanged);
}

// Gives no cause and has no marker for one; a reason has to be shown beside it.
bool AbstractTranslator::update_strImageAddToGalleryError(QString strImageAddToGalleryError)
{
    return assignText(m_strImageAddToGalleryError, strImageAddToGalleryError, &AbstractTranslator::strImageAddToGalleryErrorChanged);
}

bool AbstractTranslator::update_strEmail(QString strEmail)
{
    return assignText(m_strEmail, strEmail, &AbstractTranslator::strEmailChanged);
}

// Has no marker for what follows. A name can only be appended, which fixes the word order for all
// languages.
bool AbstractTranslator::update_strOpenIn(QString strOpenIn)
{
    return assignText(m_strOpenIn, strOpenIn, &AbstractTranslator::strOpenInChanged);
}

bool AbstractTranslator::update_strFacebook(QString strFacebook)
{
    return assignText(m_strFacebook, strFacebook, &AbstractTranslator::strFacebookChanged);
}

bool AbstractTranslator::update_strTwitter(QString strTwitter)
{
    return assignText(m_strTwitter, strTwitter, &AbstractTranslator::strTwitterChanged);
}

// Holds a unit, not an amount. tr was called without a number, so no plural form is chosen: 1 and
// 5 hours get the same text.
bool AbstractTranslator::update_strHour(QString strHour)
{
    return assignText(m_strHour, strHour, &AbstractTranslator::strHourChanged);
}

bool AbstractTranslator::update_strMinute(QString strMinute)
{
    return assignText(m_strMinute, strMinute, &AbstractTranslator::strMinuteChanged);
}

bool AbstractTranslator::update_strSecond(QString strSecond)
{
    return assignText(m_strSecond, strSecond, &AbstractTranslator::strSecondChanged);
}

// Translators get only the note "short form" with the source text, so the member's name is what
// tells a maintainer which unit is meant.
bool AbstractTranslator::update_strMillisecond(QString strMillisecond)
{
    return assignText(m_strMillisecond, strMillisecond, &AbstractTranslator::strMillisecondChanged);
}

bool AbstractTranslator::update_strWebsite(QString strWebsite)
{
    return assignText(m_strWebsite, strWebsite, &AbstractTranslator::strWebsiteChanged);
}

bool AbstractTranslator::update_strHelp(QString strHelp)
{
    return assignText(m_strHelp, strHelp, &AbstractTranslator::strHelpChanged);
}

// Names the action, not the state; "Connect" does not say whether a connection exists. The same
// holds for strDisconnect.
bool AbstractTranslator::update_strConnect(QString strConnect)
{
    return assignText(m_strConnect, strConnect, &AbstractTranslator::strConnectChanged);
}

bool AbstractTranslator::update_strDisconnect(QString strDisconnect)
{
    return assignText(m_strDisconnect, strDisconnect, &AbstractTranslator::strDisconnectChanged);
}

bool AbstractTranslator::update_strOptions(QString strOptions)
{
    return assignText(m_strOptions, strOptions, &AbstractTranslator::strOptionsChanged);
}

// The bare verb, without an object. Clearing the cache has the full phrase in strClearCache.
bool AbstractTranslator::update_strClear(QString strClear)
{
    return assignText(m_strClear, strClear, &AbstractTranslator::strClearChanged);
}

bool AbstractTranslator::update_strHome(QString strHome)
{
    return assignText(m_strHome, strHome, &AbstractTranslator::strHomeChanged);
}

bool AbstractTranslator::update_strAllFiles(QString strAllFiles)
{
    return assignText(m_strAllFiles, strAllFiles, &AbstractTranslator::strAllFilesChanged);
}

// The plural. Its singular is strScript with an entry of its own, since not every language forms a
// plural by adding a letter.
bool AbstractTranslator::update_strScripts(QString strScripts)
{
    return assignText(m_strScripts, strScripts, &AbstractTranslator::strScriptsChanged);
}

bool AbstractTranslator::update_strImages(QString strImages)
{
    return assignText(m_strImages, strImages, &AbstractTranslator::strImagesChanged);
}

bool AbstractTranslator::update_strVideos(QString strVideos)
{
    return assignText(m_strVideos, strVideos, &AbstractTranslator::strVideosChanged);
}

bool AbstractTranslator::update_strContact(QString strContact)
{
    return assignText(m_strContact, strContact, &AbstractTranslator::strContactChanged);
}

bool AbstractTranslator::update_strPrivacy(QString strPrivacy)
{
    return assignText(m_strPrivacy, strPrivacy, &AbstractTranslator::strPrivacyChanged);
}

bool AbstractTranslator::update_strProcessing(QString strProcessing)
{
    return assignText(m_strProcessing, strProcessing, &AbstractTranslator::strProcessingChanged);
}

// A complete sentence without a marker, so calling arg on it would add nothing but a warning.
bool AbstractTranslator::update_strErrorQueryingWifiNetworks(QString strErrorQueryingWifiNetworks)
{
    return assignText(m_strErrorQueryingWifiNetworks, strErrorQueryingWifiNetworks, &AbstractTranslator::strErrorQueryingWifiNetworksChanged);
}

bool AbstractTranslator::update_strCameraSettings(QString strCameraSettings)
{
    return assignText(m_strCameraSettings, strCameraSettings, &AbstractTranslator::strCameraSettingsChanged);
}

bool AbstractTranslator::update_strControlCamera(QString strControlCamera)
{
    return assignText(m_strControlCamera, strControlCamera, &AbstractTranslator::strControlCameraChanged);
}

// Does not say where the media lie; strLocalMediaBrowser is the text for the local ones.
bool AbstractTranslator::update_strMediaBrowser(QString strMediaBrowser)
{
    return assignText(m_strMediaBrowser, strMediaBrowser, &AbstractTranslator::strMediaBrowserChanged);
}

bool AbstractTranslator::update_strLivePreview(QString strLivePreview)
{
    return assignText(m_strLivePreview, strLivePreview, &AbstractTranslator::strLivePreviewChanged);
}

bool AbstractTranslator::update_strDownloadManager(QString strDownloadManager)
{
    return assignText(m_strDownloadManager, strDownloadManager, &AbstractTranslator::strDownloadManagerChanged);
}

bool AbstractTranslator::update_strCopyUrlToClipboard(QString strCopyUrlToClipboard)
{
    return assignText(m_strCopyUrlToClipboard, strCopyUrlToClipboard, &AbstractTranslator::strCopyUrlToClipboardChanged);
}

bool AbstractTranslator::update_strRemove(QString strRemove)
{
    return assignText(m_strRemove, strRemove, &AbstractTranslator::strRemoveChanged);
}

bool AbstractTranslator::update_strDownload(QString strDownload)
{
    return assignText(m_strDownload, strDownload, &AbstractTranslator::strDownloadChanged);
}

bool AbstractTranslator::update_strDeselectAll(QString strDeselectAll)
{
    return assignText(m_strDeselectAll, strDeselectAll, &AbstractTranslator::strDeselectAllChanged);
}

// A whole phrase rather than strSelectAll joined with strVideos, whose capital letter and word
// form would not fit in mid-sentence.
bool AbstractTranslator::update_strSelectAllVideos(QString strSelectAllVideos)
{
    return assignText(m_strSelectAllVideos, strSelectAllVideos, &AbstractTranslator::strSelectAllVideosChanged);
}

bool AbstractTranslator::update_strSelectAllPhotos(QString strSelectAllPhotos)
{
    return assignText(m_strSelectAllPhotos, strSelectAllPhotos, &AbstractTranslator::strSelectAllPhotosChanged);
}

bool AbstractTranslator::update_strClearCache(QString strClearCache)
{
    return assignText(m_strClearCache, strClearCache, &AbstractTranslator::strClearCacheChanged);
}

// Names an order in which photos precede videos; strSortVideosFirst is the reverse. Neither says
// how entries of the same kind are ordered.
bool AbstractTranslator::update_strSortPhotosFirst(QString strSortPhotosFirst)
{
    return assignText(m_strSortPhotosFirst, strSortPhotosFirst, &AbstractTranslator::strSortPhotosFirstChanged);
}

bool AbstractTranslator::update_strSortVideosFirst(QString strSortVideosFirst)
{
    return assignText(m_strSortVideosFirst, strSortVideosFirst, &AbstractTranslator::strSortVideosFirstChanged);
}

bool AbstractTranslator::update_strScriptExecutor(QString strScriptExecutor)
{
    return assignText(m_strScriptExecutor, strScriptExecutor, &AbstractTranslator::strScriptExecutorChanged);
}

bool AbstractTranslator::update_strImport(QString strImport)
{
    return assignText(m_strImport, strImport, &AbstractTranslator::strImportChanged);
}

bool AbstractTranslator::update_strRename(QString strRename)
{
    return assignText(m_strRename, strRename, &AbstractTranslator::strRenameChanged);
}

// Sets the wording only. No dialog opens here and no file is touched, so asking before a deletion
// remains the caller's work.
bool AbstractTranslator::update_strWarningDeleteFile(QString strWarningDeleteFile)
{
    return assignText(m_strWarningDeleteFile, strWarningDeleteFile, &AbstractTranslator::strWarningDeleteFileChanged);
}

bool AbstractTranslator::update_strFilename(QString strFilename)
{
    return assignText(m_strFilename, strFilename, &AbstractTranslator::strFilenameChanged);
}

// Names no file, unlike the messages for deleting and saving, which carry %1. Code that treats the
// three alike must not expect a marker here.
bool AbstractTranslator::update_strErrorRenamingFile(QString strErrorRenamingFile)
{
    return assignText(m_strErrorRenamingFile, strErrorRenamingFile, &AbstractTranslator::strErrorRenamingFileChanged);
}

bool AbstractTranslator::update_strLocalMediaBrowser(QString strLocalMediaBrowser)
{
    return assignText(m_strLocalMediaBrowser, strLocalMediaBrowser, &AbstractTranslator::strLocalMediaBrowserChanged);
}

// As with strErrorDeletingFile, a translation must keep %1, or the target is missing from the
// message.
bool AbstractTranslator::update_strErrorCopyingFile(QString strErrorCopyingFile)
{
    return assignText(m_strErrorCopyingFile, strErrorCopyingFile, &AbstractTranslator::strErrorCopyingFileChanged);
}

bool AbstractTranslator::update_strPortScanner(QString strPortScanner)
{
    return assignText(m_strPortScanner, strPortScanner, &AbstractTranslator::strPortScannerChanged);
}

// Captions the first address of a range, with strEndIp for the last; the addresses themselves are
// kept elsewhere.
bool AbstractTranslator::update_strStartIp(QString strStartIp)
{
    return assignText(m_strStartIp, strStartIp, &AbstractTranslator::strStartIpChanged);
}

bool AbstractTranslator::update_strEndIp(QString strEndIp)
{
    return assignText(m_strEndIp, strEndIp, &AbstractTranslator::strEndIpChanged);
}

// Two sentences in one entry, so it is longer than the captions around it and needs room to wrap.
bool AbstractTranslator::update_strPortScannerInfo(QString strPortScannerInfo)
{
    return assignText(m_strPortScannerInfo, strPortScannerInfo, &AbstractTranslator::strPortScannerInfoChanged);
}

// Written with "IPs", where strStartIp, strEndIp and strCurrentIp use "Ip". C++ and QML names are
// case-sensitive, so the spelling has to be matched exactly.
bool AbstractTranslator::update_strFoundIPs(QString strFoundIPs)
{
    return assignText(m_strFoundIPs, strFoundIPs, &AbstractTranslator::strFoundIPsChanged);
}

bool AbstractTranslator::update_strTimeout(QString strTimeout)
{
    return assignText(m_strTimeout, strTimeout, &AbstractTranslator::strTimeoutChanged);
}

bool AbstractTranslator::update_strCurrentIp(QString strCurrentIp)
{
    return assignText(m_strCurrentIp, strCurrentIp, &AbstractTranslator::strCurrentIpChanged);
}

// The singular beside strScripts; changing one leaves the other as it was.
bool AbstractTranslator::update_strScript(QString strScript)
{
    return assignText(m_strScript, strScript, &AbstractTranslator::strScriptChanged);
}

// Speaks of an item in general. Cameras have a question of their own in strDeleteCameraQuestion,
// and files have strWarningDeleteFile.
bool AbstractTranslator::update_strDeleteItemQuestion(QString strDeleteItemQuestion)
{
    return assignText(m_strDeleteItemQuestion, strDeleteItemQuestion, &AbstractTranslator::strDeleteItemQuestionChanged);
}

bool AbstractTranslator::update_strShowOnStart(QString strShowOnStart)
{
    return assignText(m_strShowOnStart, strShowOnStart, &AbstractTranslator::strShowOnStartChanged);
}

bool AbstractTranslator::update_strProgress(QString strProgress)
{
    return assignText(m_strProgress, strProgress, &AbstractTranslator::strProgressChanged);
}

// Describes pairing while it goes on. It says nothing of the result, so other texts must report
// success or failure.
bool AbstractTranslator::update_strPairingCamera(QString strPairingCamera)
{
    return assignText(m_strPairingCamera, strPairingCamera, &AbstractTranslator::strPairingCameraChanged);
}

// Only a question, without the warning that strWarningDeleteFile adds about a deletion that cannot
// be undone.
bool AbstractTranslator::update_strDeleteCameraQuestion(QString strDeleteCameraQuestion)
{
    return assignText(m_strDeleteCameraQuestion, strDeleteCameraQuestion, &AbstractTranslator::strDeleteCameraQuestionChanged);
}
