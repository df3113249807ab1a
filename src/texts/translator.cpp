/*
 * Builds and keeps one shared table of interface texts, holding the tr() results for the language
 * in force when retranslate() last ran. The constructor runs retranslate() itself, so a table is
 * filled before its creator can read it, and after a change of language it has to be run again.
 * Most texts are plain lookups, while a few camera steps are copied from other fields and tied to
 * them by signal connections made during the same pass. The default Wifi password sentence has its
 * own helper, because a new password and a new language must both rebuild it.
 */
#include "texts/translator.h"

#include <QPointer>

namespace {
// Watches the table without owning it. A QPointer turns null when its QObject is destroyed, so
// after a parent has deleted the table instance() sees null here instead of a dangling address.
QPointer<Translator> s_instance;
}

// During construction the virtual call resolves to this class's retranslate(), even when a
// subclass overrides it. The base part is complete by then, so the object can already connect its
// own signals to its own slots. The constructor leaves s_instance alone, so a table created
// directly is separate from the one instance() returns.
Translator::Translator(QObject *parent)
    : AbstractTranslator(parent)
{
    retranslate();
}

// s_instance needs no reset here, since the QPointer clears itself when the object goes away.
Translator::~Translator() = default;

// The parent counts only when a table has to be created; while one exists the argument is ignored
// and the table stays with its first parent. If that parent deletes it, the next call builds a
// fresh table under the parent given then, and a default password set on the old one must be set
// again.
Translator *Translator::instance(QObject *parent)
{
    if (!s_instance)
        s_instance = new Translator(parent);
    // The QPointer converts to a plain pointer here, so a caller that stores the result loses the
    // automatic reset to null and must not use it beyond the life of the table's parent.
    return s_instance;
}

void Translator::setDefaultWifiPassword(const QString &password)
{
    // The password must be stored before the sentence is rebuilt, because fillHero4PasswordInfo()
    // reads it from the member. Keeping it also lets a later retranslate() insert the same
    // password into the new language's sentence.
    m_defaultWifiPassword = password;
    fillHero4PasswordInfo();
}

// Shared by setDefaultWifiPassword() and retranslate(), so both routes produce the sentence in the
// same way from the current language and the stored password.
void Translator::fillHero4PasswordInfo()
{
    // The lookup runs on the text with %1 still in it, since that is the key in the translation
    // catalogue; arg() fills in the password afterwards. With the password abc the English result
    // reads: The default Wifi password is 'abc' if you have not changed it. An empty password
    // leaves an empty pair of quotes.
    update_strHero4PasswordInfo(
        tr("The default Wifi password is '%1' if you have not changed it.").arg(m_defaultWifiPassword));
}

void Translator::retranslate()
{
    // The base table goes first so that the assignments below have the last word on any name both
    // of them set.
    AbstractTranslator::retranslate();

    // The literals stay inside tr() so that Qt's extraction tool can find them, and they double as
    // catalogue keys: editing an English text detaches its translations until the catalogues are
    // updated. Without a matching translation tr() returns the English text.
    update_strAddCamera(tr("Add camera"));
    update_strNext(tr("Next"));
    update_strBack(tr("Back"));
    update_strCancel(tr("Cancel"));
    update_strHelp(tr("Help"));
    update_strCameraModelHeadline(tr("Camera model"));
    update_strCameraModelSubHeadline(tr("Select your camera model"));
    update_strConnectToCamera(tr("Connect to camera"));
    update_strGoProSession4_Wifi1(tr("Press the button on the back of the camera for a short time. After a few seconds the camera LCD screen will turn on."));
    update_strGoProSession4_Wifi2(tr("Press the button on the camera back several times until you see the 'App&RC' screen. Then press the button with the red circle once."));
    update_strGoProSession4_Wifi3(tr("Press the button with the red circle again one time."));
    update_strGoProSession4_Wifi4(tr("The camera screen now shows a four digit PIN code and the camera Wifi is enabled (the blue light blinks). The pairing code will be required in one of the next steps. Continue with the 'Next' button."));
    // The copy reads the field, so it has to come after the assignment of strGoProSession4_Wifi1
    // above; placed before it, it would pick up the previous language's text.
    update_strGoProSession5_Wifi1(m_strGoProSession4_Wifi1);
    // retranslate() runs once per language change, and UniqueConnection stops a repeated pass from
    // adding a second identical connection. Without it the slot would be called once more per
    // signal after each pass.
    connect(this, &Translator::strGoProSession4_Wifi1Changed, this, &Translator::update_strGoProSession5_Wifi1, Qt::UniqueConnection);
    update_strGoProSession5_Wifi2(tr("Press the button on the camera back several times until you see the 'CONNECTION SETTINGS' screen. Then press the button with the red circle once."));
    update_strGoProSession5_Wifi3(m_strGoProSession4_Wifi3);
    connect(this, &Translator::strGoProSession4_Wifi3Changed, this, &Translator::update_strGoProSession5_Wifi3, Qt::UniqueConnection);
    update_strGoProSession5_Wifi4(tr("Select the checkmark next to 'GOPRO APP' using the button on the camera back."));
    // The source is assigned further down, so on the first pass this copies a null string and on
    // later passes the previous language's text. The connection on the next statement must
    // therefore be in place before strGoProHero5_Wifi5 is assigned, as its change signal delivers
    // the current text.
    update_strGoProSession5_Wifi5(m_strGoProHero5_Wifi5);
    connect(this, &Translator::strGoProHero5_Wifi5Changed, this, &Translator::update_strGoProSession5_Wifi5, Qt::UniqueConnection);
    update_strGoProHero4_Wifi1(tr("Power on the camera and enter the 'Setup' mode on the camera."));
    update_strGoProHero4_Wifi2(tr("Navigate to wireless and select the first entry."));
    update_strGoProHero4_Wifi3(tr("Select 'PAIR'."));
    update_strGoProHero4_Wifi4(tr("Select 'GoPro APP'."));
    update_strGoProHero4_Wifi5(m_strGoProSession4_Wifi4);
    connect(this, &Translator::strGoProSession4_Wifi4Changed, this, &Translator::update_strGoProHero4_Wifi5, Qt::UniqueConnection);
    // This text and two more in this group are looked up again, word for word, for Hero7 below.
    // Equal source texts in one context share a catalogue entry, so those need no connection to
    // stay alike.
    update_strGoProHero5_Wifi1(tr("Open the camera settings by dragging down the touch screen."));
    update_strGoProHero5_Wifi2(tr("Select 'Connections'."));
    update_strGoProHero5_Wifi3(tr("Select 'Connect New Device'."));
    update_strGoProHero5_Wifi4(tr("Select 'GoPro App'."));
    update_strGoProHero5_Wifi5(tr("The Wifi name and password are now shown. These will be required in the next step. Continue with the 'Next' button."));
    update_strGoProHero7_Wifi1(tr("Open the camera settings by dragging down the touch screen."));
    update_strGoProHero7_Wifi2(tr("Select 'Preferences'."));
    update_strGoProHero7_Wifi3(tr("Select 'Connections'."));
    update_strGoProHero7_Wifi4(tr("Select 'Connect Device'."));
    update_strGoProHero7_Wifi5(tr("Select 'GoPro App'."));
    update_strGoProHero7_Wifi6(tr("An information screen is now shown on the camera. Press the information symbol to display the Wifi details."));
    update_strGoProHero7_Wifi7(m_strGoProHero5_Wifi5);
    connect(this, &Translator::strGoProHero5_Wifi5Changed, this, &Translator::update_strGoProHero7_Wifi7, Qt::UniqueConnection);
    update_strGoProFusion_Wifi1(tr("Navigate to the settings mode on the camera."));
    update_strGoProFusion_Wifi2(tr("Select 'CONNECT'."));
    // Catalogue keys are case sensitive, so this text, the Hero4 one with 'GoPro APP' and the
    // Hero5 one with 'GoPro App' are three separate entries.
    update_strGoProFusion_Wifi3(tr("Select 'GOPRO APP'."));
    update_strGoProFusion_Wifi4(m_strGoProHero5_Wifi5);
    connect(this, &Translator::strGoProHero5_Wifi5Changed, this, &Translator::update_strGoProFusion_Wifi4, Qt::UniqueConnection);
    update_strDesktopManualWifiGeneralInstruction(tr("Select the Wifi manager symbol in the taskbar and connect to the camera's Wifi network. Use the Wifi password from the last step."));
    update_strAndroidManualWifiGeneralInstruction1(tr("Open the Wifi manager of this computer: select the network symbol in the panel, then the Wifi entry."));
    update_strIOSManualWifiGeneralInstruction1(tr("Open the Wifi manager of this computer (the network symbol in the panel)."));
    update_strIOSManualWifiGeneralInstruction2(tr("Select the camera network."));
    update_strUseWifiPasswordFromLastStep(tr("Enter the Wifi password from the last step."));
    update_strPressNextButton(tr("Press the 'Next' button below (in this app) to continue."));
    update_strEnableAutomaticWifi(tr("Automatic Wifi connection"));
    update_strGoProWifiEnterScreenInfo(tr("If you want to automatically connect the camera to this device then enter the Wifi information shown on the GoPro camera screen. The default GoPro Wifi network name starts with 'GP', for instance 'GP12345'. Press the 'Test Wifi' button to verify the entered Wifi network information."));
    update_strWifiName(tr("Wifi name"));
    update_strWifiPassword(tr("Wifi password"));
    // A plain tr() would leave %1 in the text, so the helper is used to put the stored password
    // into the new sentence.
    fillHero4PasswordInfo();
    update_strTestWifi(tr("Test Wifi"));
    update_strHero4Pin(tr("PIN code (4-6 digits)"));
    update_strPairCamera(tr("Pair camera"));
    update_strWifiPairingScreenInfo(tr("Pairing is required once. Make sure that the camera is correctly connected over Wifi and in pairing mode before pressing the 'Pairing' button below."));
    update_strManualWifiConnect(tr("Manual Wifi connection"));
    update_strCameraName(tr("Camera name"));
    update_strCameraNameInfo(tr("Here you can enter an arbitrary camera name which is displayed in the app."));
    update_strSetName(tr("Set name"));

    // The shared table's editing and file words are looked up once more in
    // this table's context, which holds the application's wording for them.
    update_strSelectAll(tr("Select all"));
    update_strCopy(tr("Copy"));
    update_strCut(tr("Cut"));
    update_strPaste(tr("Paste"));
    update_strAllFiles(tr("All files"));
    update_strScripts(tr("Scripts"));

    // The %1 stays in the stored text, and whoever displays it supplies the network name with
    // arg().
    update_strConnectingToWifiNetwork(tr("Connecting to Wifi network '%1'..."));
    update_strRefresh(tr("Refresh"));
    update_strLookingForWifiNetworks(tr("Looking for Wifi networks..."));
    update_strPairingWifiError(tr("Error while pairing this device with the camera. Make sure that the camera is correctly connected with this device over Wifi."));
    update_strSettings(tr("Settings"));
    update_strStreamingServer(tr("Streaming server"));
    update_strStreamingServerInfo(tr("Use the streaming server for streaming live video and audio data to ffplay and other players. Please check the help page for detailed instructions."));
    update_strExposureSeries(tr("Exposure series"));
    update_strHDR(tr("HDR"));
    update_strNew(tr("New"));
    update_strLoad(tr("Load"));
    update_strAdd(tr("Add"));
    update_strDeletePresetWarning(tr("Do you really want to delete the preset? This cannot be undone."));
    update_strName(tr("Name"));
    update_strSaveAs(tr("Save as"));
    update_strSelectAPreset(tr("Select a preset"));
    update_strRepeatWhenFinished(tr("Repeat when finished"));
    update_strExposureCompensation(tr("Exposure compensation"));
    update_strShutterTime(tr("Shutter time"));
    update_strWhiteBalance(tr("White balance"));
    update_strNightMode(tr("Night mode"));
    update_strISOMin(tr("Min. ISO"));
    update_strISOMax(tr("Max. ISO"));
    update_strOn(tr("on"));
    update_strOff(tr("off"));
    update_strDelay(tr("Delay"));
    update_strDelayBetweenShots(tr("The delay defines the waiting time between two shots. If photos are missing then increase the delay time."));
    update_strAuto(tr("Auto"));
    // Numbered placeholders let a translation swap the two values. Filled with 3 and then 10, the
    // English text reads: Capturing image 3 of 10.
    update_strCapturingImageXofY(tr("Capturing image %1 of %2."));
    update_strModules(tr("Modules"));
    update_strStopScriptOnError(tr("Stop script on error"));
    update_strErrorLoadingFile(tr("Error while loading file."));
    update_strCameraMode(tr("Camera mode"));
    update_strProgressMessage(tr("Progress message"));
    update_strUniqueId(tr("Unique id"));
    update_strGotoUniqueId(tr("Goto unique id"));
    update_strToggleRecording(tr("Toggle recording"));
    update_strAction(tr("Action"));
    update_strMaxIterations(tr("Max. iterations"));
    update_strWaitInterval(tr("Wait interval"));
    update_strWaitUntilTime(tr("Wait until time"));
    update_strSpecificDate(tr("Specific date"));
    update_strSpecificTime(tr("Specific time"));
    update_strWaitForWeekday(tr("Wait for weekday"));
    update_strWeekday(tr("Weekday"));
    update_strTargetTimeError(tr("The target time/interval must be in the future."));
    update_strDate(tr("Date"));
    update_strTime(tr("Time"));
    update_strWaitForWeekdayInfo(tr("This module waits until the given weekday is reached."));
    update_strWaitForTimeInfo(tr("This module waits until the given date or time are reached."));
    update_strWaitIntervalInfo(tr("This module waits until the given time in milliseconds has passed."));
    update_strChangeCameraModeInfo(tr("This module changes the camera mode."));
    update_strGotoUniqueIdInfo(tr("This module jumps to another module with the given unique id. The maximum iteration value defines the number of times this module jumps (0 means indefinitely)."));
    update_strToggleRecordingInfo(tr("This module starts or stops recording."));
    update_strToggleLiveStream(tr("Toggle live stream"));
    update_strToggleLiveStreamInfo(tr("This module toggles the live video/audio stream. This module can also be used to prevent automatic Wifi shutdown."));
    update_strCustomCameraCommand(tr("Custom camera command"));
    update_strCustomCameraCommandInfo(tr("This module sends custom camera commands to the camera."));
    update_strCustomExternalCommand(tr("External command"));
    update_strCustomExternalCommandInfo(tr("This module executes an external command (program)."));
    update_strCaptureDownloadDelete(tr("Capture-Download-Delete"));
    update_strCaptureDownloadDeleteInfo(tr("This module captures a media item, then downloads it, and deletes it from the camera."));
    update_strDownloadAllNewMedia(tr("Download new media"));
    update_strDownloadAllNewMediaInfo(tr("This module downloads all new media from the camera by comparing the files on this device with the files on the camera."));
    update_strCameraCommand(tr("Camera command"));
    update_strStopCapturingAfter(tr("Stop capturing after"));
    update_strExternalCommand(tr("External command"));
    update_strWaitUntilFinished(tr("Wait until finished"));
    update_strDeleteAfterDownload(tr("Delete after download"));
    update_strSeconds(tr("Seconds"));
    update_strParameters(tr("Parameters"));
    // A text added to the table must be assigned in this method too, or it stays empty after
    // construction and does not follow a language change.
    update_strFileWrittenToDocumentDirectory(tr("The file has been saved to the document's directory."));
}
