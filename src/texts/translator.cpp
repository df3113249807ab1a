#include "texts/translator.h"

#include <QPointer>

namespace {
QPointer<Translator> s_instance;
}

Translator::Translator(QObject *parent)
    : AbstractTranslator(parent)
{
    retranslate();
}

Translator::~Translator() = default;

Translator *Translator::instance(QObject *parent)
{
    if (!s_instance)
        s_instance = new Translator(parent);
    return s_instance;
}

void Translator::retranslate()
{
    AbstractTranslator::retranslate();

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
    update_strGoProSession5_Wifi1(m_strGoProSession4_Wifi1);
    connect(this, &Translator::strGoProSession4_Wifi1Changed, this, &Translator::update_strGoProSession5_Wifi1, Qt::UniqueConnection);
    update_strGoProSession5_Wifi2(tr("Press the button on the camera back several times until you see the 'CONNECTION SETTINGS' screen. Then press the button with the red circle once."));
    update_strGoProSession5_Wifi3(m_strGoProSession4_Wifi3);
    connect(this, &Translator::strGoProSession4_Wifi3Changed, this, &Translator::update_strGoProSession5_Wifi3, Qt::UniqueConnection);
    update_strGoProSession5_Wifi4(tr("Select the checkmark next to 'GOPRO APP' using the button on the camera back."));
    update_strGoProSession5_Wifi5(m_strGoProHero5_Wifi5);
    connect(this, &Translator::strGoProHero5_Wifi5Changed, this, &Translator::update_strGoProSession5_Wifi5, Qt::UniqueConnection);
    update_strGoProHero4_Wifi1(tr("Power on the camera and enter the 'Setup' mode on the camera."));
    update_strGoProHero4_Wifi2(tr("Navigate to wireless and select the first entry."));
    update_strGoProHero4_Wifi3(tr("Select 'PAIR'."));
    update_strGoProHero4_Wifi4(tr("Select 'GoPro APP'."));
    update_strGoProHero4_Wifi5(m_strGoProSession4_Wifi4);
    connect(this, &Translator::strGoProSession4_Wifi4Changed, this, &Translator::update_strGoProHero4_Wifi5, Qt::UniqueConnection);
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
    update_strHero4PasswordInfo(tr("The default Wifi password is 'kelpwinds' if you have not changed it."));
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
    update_strFileWrittenToDocumentDirectory(tr("The file has been saved to the document's directory."));
}

bool Translator::update_strAddCamera(QString strAddCamera)
{
    return assignText(m_strAddCamera, strAddCamera, &Translator::strAddCameraChanged);
}

bool Translator::update_strNext(QString strNext)
{
    return assignText(m_strNext, strNext, &Translator::strNextChanged);
}

bool Translator::update_strBack(QString strBack)
{
    return assignText(m_strBack, strBack, &Translator::strBackChanged);
}

bool Translator::update_strCancel(QString strCancel)
{
    return assignText(m_strCancel, strCancel, &Translator::strCancelChanged);
}

bool Translator::update_strHelp(QString strHelp)
{
    return assignText(m_strHelp, strHelp, &Translator::strHelpChanged);
}

bool Translator::update_strCameraModelHeadline(QString strCameraModelHeadline)
{
    return assignText(m_strCameraModelHeadline, strCameraModelHeadline, &Translator::strCameraModelHeadlineChanged);
}

bool Translator::update_strCameraModelSubHeadline(QString strCameraModelSubHeadline)
{
    return assignText(m_strCameraModelSubHeadline, strCameraModelSubHeadline, &Translator::strCameraModelSubHeadlineChanged);
}

bool Translator::update_strConnectToCamera(QString strConnectToCamera)
{
    return assignText(m_strConnectToCamera, strConnectToCamera, &Translator::strConnectToCameraChanged);
}

bool Translator::update_strGoProSession4_Wifi1(QString strGoProSession4_Wifi1)
{
    return assignText(m_strGoProSession4_Wifi1, strGoProSession4_Wifi1, &Translator::strGoProSession4_Wifi1Changed);
}

bool Translator::update_strGoProSession4_Wifi2(QString strGoProSession4_Wifi2)
{
    return assignText(m_strGoProSession4_Wifi2, strGoProSession4_Wifi2, &Translator::strGoProSession4_Wifi2Changed);
}

bool Translator::update_strGoProSession4_Wifi3(QString strGoProSession4_Wifi3)
{
    return assignText(m_strGoProSession4_Wifi3, strGoProSession4_Wifi3, &Translator::strGoProSession4_Wifi3Changed);
}

bool Translator::update_strGoProSession4_Wifi4(QString strGoProSession4_Wifi4)
{
    return assignText(m_strGoProSession4_Wifi4, strGoProSession4_Wifi4, &Translator::strGoProSession4_Wifi4Changed);
}

bool Translator::update_strGoProSession5_Wifi1(QString strGoProSession5_Wifi1)
{
    return assignText(m_strGoProSession5_Wifi1, strGoProSession5_Wifi1, &Translator::strGoProSession5_Wifi1Changed);
}

bool Translator::update_strGoProSession5_Wifi2(QString strGoProSession5_Wifi2)
{
    return assignText(m_strGoProSession5_Wifi2, strGoProSession5_Wifi2, &Translator::strGoProSession5_Wifi2Changed);
}

bool Translator::update_strGoProSession5_Wifi3(QString strGoProSession5_Wifi3)
{
    return assignText(m_strGoProSession5_Wifi3, strGoProSession5_Wifi3, &Translator::strGoProSession5_Wifi3Changed);
}

bool Translator::update_strGoProSession5_Wifi4(QString strGoProSession5_Wifi4)
{
    return assignText(m_strGoProSession5_Wifi4, strGoProSession5_Wifi4, &Translator::strGoProSession5_Wifi4Changed);
}

bool Translator::update_strGoProSession5_Wifi5(QString strGoProSession5_Wifi5)
{
    return assignText(m_strGoProSession5_Wifi5, strGoProSession5_Wifi5, &Translator::strGoProSession5_Wifi5Changed);
}

bool Translator::update_strGoProHero4_Wifi1(QString strGoProHero4_Wifi1)
{
    return assignText(m_strGoProHero4_Wifi1, strGoProHero4_Wifi1, &Translator::strGoProHero4_Wifi1Changed);
}

bool Translator::update_strGoProHero4_Wifi2(QString strGoProHero4_Wifi2)
{
    return assignText(m_strGoProHero4_Wifi2, strGoProHero4_Wifi2, &Translator::strGoProHero4_Wifi2Changed);
}

bool Translator::update_strGoProHero4_Wifi3(QString strGoProHero4_Wifi3)
{
    return assignText(m_strGoProHero4_Wifi3, strGoProHero4_Wifi3, &Translator::strGoProHero4_Wifi3Changed);
}

bool Translator::update_strGoProHero4_Wifi4(QString strGoProHero4_Wifi4)
{
    return assignText(m_strGoProHero4_Wifi4, strGoProHero4_Wifi4, &Translator::strGoProHero4_Wifi4Changed);
}

bool Translator::update_strGoProHero4_Wifi5(QString strGoProHero4_Wifi5)
{
    return assignText(m_strGoProHero4_Wifi5, strGoProHero4_Wifi5, &Translator::strGoProHero4_Wifi5Changed);
}

bool Translator::update_strGoProHero5_Wifi1(QString strGoProHero5_Wifi1)
{
    return assignText(m_strGoProHero5_Wifi1, strGoProHero5_Wifi1, &Translator::strGoProHero5_Wifi1Changed);
}

bool Translator::update_strGoProHero5_Wifi2(QString strGoProHero5_Wifi2)
{
    return assignText(m_strGoProHero5_Wifi2, strGoProHero5_Wifi2, &Translator::strGoProHero5_Wifi2Changed);
}

bool Translator::update_strGoProHero5_Wifi3(QString strGoProHero5_Wifi3)
{
    return assignText(m_strGoProHero5_Wifi3, strGoProHero5_Wifi3, &Translator::strGoProHero5_Wifi3Changed);
}

bool Translator::update_strGoProHero5_Wifi4(QString strGoProHero5_Wifi4)
{
    return assignText(m_strGoProHero5_Wifi4, strGoProHero5_Wifi4, &Translator::strGoProHero5_Wifi4Changed);
}

bool Translator::update_strGoProHero5_Wifi5(QString strGoProHero5_Wifi5)
{
    return assignText(m_strGoProHero5_Wifi5, strGoProHero5_Wifi5, &Translator::strGoProHero5_Wifi5Changed);
}

bool Translator::update_strGoProHero7_Wifi1(QString strGoProHero7_Wifi1)
{
    return assignText(m_strGoProHero7_Wifi1, strGoProHero7_Wifi1, &Translator::strGoProHero7_Wifi1Changed);
}

bool Translator::update_strGoProHero7_Wifi2(QString strGoProHero7_Wifi2)
{
    return assignText(m_strGoProHero7_Wifi2, strGoProHero7_Wifi2, &Translator::strGoProHero7_Wifi2Changed);
}

bool Translator::update_strGoProHero7_Wifi3(QString strGoProHero7_Wifi3)
{
    return assignText(m_strGoProHero7_Wifi3, strGoProHero7_Wifi3, &Translator::strGoProHero7_Wifi3Changed);
}

bool Translator::update_strGoProHero7_Wifi4(QString strGoProHero7_Wifi4)
{
    return assignText(m_strGoProHero7_Wifi4, strGoProHero7_Wifi4, &Translator::strGoProHero7_Wifi4Changed);
}

bool Translator::update_strGoProHero7_Wifi5(QString strGoProHero7_Wifi5)
{
    return assignText(m_strGoProHero7_Wifi5, strGoProHero7_Wifi5, &Translator::strGoProHero7_Wifi5Changed);
}

bool Translator::update_strGoProHero7_Wifi6(QString strGoProHero7_Wifi6)
{
    return assignText(m_strGoProHero7_Wifi6, strGoProHero7_Wifi6, &Translator::strGoProHero7_Wifi6Changed);
}

bool Translator::update_strGoProHero7_Wifi7(QString strGoProHero7_Wifi7)
{
    return assignText(m_strGoProHero7_Wifi7, strGoProHero7_Wifi7, &Translator::strGoProHero7_Wifi7Changed);
}

bool Translator::update_strGoProFusion_Wifi1(QString strGoProFusion_Wifi1)
{
    return assignText(m_strGoProFusion_Wifi1, strGoProFusion_Wifi1, &Translator::strGoProFusion_Wifi1Changed);
}

bool Translator::update_strGoProFusion_Wifi2(QString strGoProFusion_Wifi2)
{
    return assignText(m_strGoProFusion_Wifi2, strGoProFusion_Wifi2, &Translator::strGoProFusion_Wifi2Changed);
}

bool Translator::update_strGoProFusion_Wifi3(QString strGoProFusion_Wifi3)
{
    return assignText(m_strGoProFusion_Wifi3, strGoProFusion_Wifi3, &Translator::strGoProFusion_Wifi3Changed);
}

bool Translator::update_strGoProFusion_Wifi4(QString strGoProFusion_Wifi4)
{
    return assignText(m_strGoProFusion_Wifi4, strGoProFusion_Wifi4, &Translator::strGoProFusion_Wifi4Changed);
}

bool Translator::update_strDesktopManualWifiGeneralInstruction(QString strDesktopManualWifiGeneralInstruction)
{
    return assignText(m_strDesktopManualWifiGeneralInstruction, strDesktopManualWifiGeneralInstruction, &Translator::strDesktopManualWifiGeneralInstructionChanged);
}

bool Translator::update_strAndroidManualWifiGeneralInstruction1(QString strAndroidManualWifiGeneralInstruction1)
{
    return assignText(m_strAndroidManualWifiGeneralInstruction1, strAndroidManualWifiGeneralInstruction1, &Translator::strAndroidManualWifiGeneralInstruction1Changed);
}

bool Translator::update_strIOSManualWifiGeneralInstruction1(QString strIOSManualWifiGeneralInstruction1)
{
    return assignText(m_strIOSManualWifiGeneralInstruction1, strIOSManualWifiGeneralInstruction1, &Translator::strIOSManualWifiGeneralInstruction1Changed);
}

bool Translator::update_strIOSManualWifiGeneralInstruction2(QString strIOSManualWifiGeneralInstruction2)
{
    return assignText(m_strIOSManualWifiGeneralInstruction2, strIOSManualWifiGeneralInstruction2, &Translator::strIOSManualWifiGeneralInstruction2Changed);
}

bool Translator::update_strUseWifiPasswordFromLastStep(QString strUseWifiPasswordFromLastStep)
{
    return assignText(m_strUseWifiPasswordFromLastStep, strUseWifiPasswordFromLastStep, &Translator::strUseWifiPasswordFromLastStepChanged);
}

bool Translator::update_strPressNextButton(QString strPressNextButton)
{
    return assignText(m_strPressNextButton, strPressNextButton, &Translator::strPressNextButtonChanged);
}

bool Translator::update_strEnableAutomaticWifi(QString strEnableAutomaticWifi)
{
    return assignText(m_strEnableAutomaticWifi, strEnableAutomaticWifi, &Translator::strEnableAutomaticWifiChanged);
}

bool Translator::update_strGoProWifiEnterScreenInfo(QString strGoProWifiEnterScreenInfo)
{
    return assignText(m_strGoProWifiEnterScreenInfo, strGoProWifiEnterScreenInfo, &Translator::strGoProWifiEnterScreenInfoChanged);
}

bool Translator::update_strWifiName(QString strWifiName)
{
    return assignText(m_strWifiName, strWifiName, &Translator::strWifiNameChanged);
}

bool Translator::update_strWifiPassword(QString strWifiPassword)
{
    return assignText(m_strWifiPassword, strWifiPassword, &Translator::strWifiPasswordChanged);
}

bool Translator::update_strHero4PasswordInfo(QString strHero4PasswordInfo)
{
    return assignText(m_strHero4PasswordInfo, strHero4PasswordInfo, &Translator::strHero4PasswordInfoChanged);
}

bool Translator::update_strTestWifi(QString strTestWifi)
{
    return assignText(m_strTestWifi, strTestWifi, &Translator::strTestWifiChanged);
}

bool Translator::update_strHero4Pin(QString strHero4Pin)
{
    return assignText(m_strHero4Pin, strHero4Pin, &Translator::strHero4PinChanged);
}

bool Translator::update_strPairCamera(QString strPairCamera)
{
    return assignText(m_strPairCamera, strPairCamera, &Translator::strPairCameraChanged);
}

bool Translator::update_strWifiPairingScreenInfo(QString strWifiPairingScreenInfo)
{
    return assignText(m_strWifiPairingScreenInfo, strWifiPairingScreenInfo, &Translator::strWifiPairingScreenInfoChanged);
}

bool Translator::update_strManualWifiConnect(QString strManualWifiConnect)
{
    return assignText(m_strManualWifiConnect, strManualWifiConnect, &Translator::strManualWifiConnectChanged);
}

bool Translator::update_strCameraName(QString strCameraName)
{
    return assignText(m_strCameraName, strCameraName, &Translator::strCameraNameChanged);
}

bool Translator::update_strCameraNameInfo(QString strCameraNameInfo)
{
    return assignText(m_strCameraNameInfo, strCameraNameInfo, &Translator::strCameraNameInfoChanged);
}

bool Translator::update_strSetName(QString strSetName)
{
    return assignText(m_strSetName, strSetName, &Translator::strSetNameChanged);
}

bool Translator::update_strConnectingToWifiNetwork(QString strConnectingToWifiNetwork)
{
    return assignText(m_strConnectingToWifiNetwork, strConnectingToWifiNetwork, &Translator::strConnectingToWifiNetworkChanged);
}

bool Translator::update_strRefresh(QString strRefresh)
{
    return assignText(m_strRefresh, strRefresh, &Translator::strRefreshChanged);
}

bool Translator::update_strLookingForWifiNetworks(QString strLookingForWifiNetworks)
{
    return assignText(m_strLookingForWifiNetworks, strLookingForWifiNetworks, &Translator::strLookingForWifiNetworksChanged);
}

bool Translator::update_strPairingWifiError(QString strPairingWifiError)
{
    return assignText(m_strPairingWifiError, strPairingWifiError, &Translator::strPairingWifiErrorChanged);
}

bool Translator::update_strSettings(QString strSettings)
{
    return assignText(m_strSettings, strSettings, &Translator::strSettingsChanged);
}

bool Translator::update_strStreamingServer(QString strStreamingServer)
{
    return assignText(m_strStreamingServer, strStreamingServer, &Translator::strStreamingServerChanged);
}

bool Translator::update_strStreamingServerInfo(QString strStreamingServerInfo)
{
    return assignText(m_strStreamingServerInfo, strStreamingServerInfo, &Translator::strStreamingServerInfoChanged);
}

bool Translator::update_strExposureSeries(QString strExposureSeries)
{
    return assignText(m_strExposureSeries, strExposureSeries, &Translator::strExposureSeriesChanged);
}

bool Translator::update_strHDR(QString strHDR)
{
    return assignText(m_strHDR, strHDR, &Translator::strHDRChanged);
}

bool Translator::update_strNew(QString strNew)
{
    return assignText(m_strNew, strNew, &Translator::strNewChanged);
}

bool Translator::update_strLoad(QString strLoad)
{
    return assignText(m_strLoad, strLoad, &Translator::strLoadChanged);
}

bool Translator::update_strAdd(QString strAdd)
{
    return assignText(m_strAdd, strAdd, &Translator::strAddChanged);
}

bool Translator::update_strDeletePresetWarning(QString strDeletePresetWarning)
{
    return assignText(m_strDeletePresetWarning, strDeletePresetWarning, &Translator::strDeletePresetWarningChanged);
}

bool Translator::update_strName(QString strName)
{
    return assignText(m_strName, strName, &Translator::strNameChanged);
}

bool Translator::update_strSaveAs(QString strSaveAs)
{
    return assignText(m_strSaveAs, strSaveAs, &Translator::strSaveAsChanged);
}

bool Translator::update_strSelectAPreset(QString strSelectAPreset)
{
    return assignText(m_strSelectAPreset, strSelectAPreset, &Translator::strSelectAPresetChanged);
}

bool Translator::update_strRepeatWhenFinished(QString strRepeatWhenFinished)
{
    return assignText(m_strRepeatWhenFinished, strRepeatWhenFinished, &Translator::strRepeatWhenFinishedChanged);
}

bool Translator::update_strExposureCompensation(QString strExposureCompensation)
{
    return assignText(m_strExposureCompensation, strExposureCompensation, &Translator::strExposureCompensationChanged);
}

bool Translator::update_strShutterTime(QString strShutterTime)
{
    return assignText(m_strShutterTime, strShutterTime, &Translator::strShutterTimeChanged);
}

bool Translator::update_strWhiteBalance(QString strWhiteBalance)
{
    return assignText(m_strWhiteBalance, strWhiteBalance, &Translator::strWhiteBalanceChanged);
}

bool Translator::update_strNightMode(QString strNightMode)
{
    return assignText(m_strNightMode, strNightMode, &Translator::strNightModeChanged);
}

bool Translator::update_strISOMin(QString strISOMin)
{
    return assignText(m_strISOMin, strISOMin, &Translator::strISOMinChanged);
}

bool Translator::update_strISOMax(QString strISOMax)
{
    return assignText(m_strISOMax, strISOMax, &Translator::strISOMaxChanged);
}

bool Translator::update_strOn(QString strOn)
{
    return assignText(m_strOn, strOn, &Translator::strOnChanged);
}

bool Translator::update_strOff(QString strOff)
{
    return assignText(m_strOff, strOff, &Translator::strOffChanged);
}

bool Translator::update_strDelay(QString strDelay)
{
    return assignText(m_strDelay, strDelay, &Translator::strDelayChanged);
}

bool Translator::update_strDelayBetweenShots(QString strDelayBetweenShots)
{
    return assignText(m_strDelayBetweenShots, strDelayBetweenShots, &Translator::strDelayBetweenShotsChanged);
}

bool Translator::update_strAuto(QString strAuto)
{
    return assignText(m_strAuto, strAuto, &Translator::strAutoChanged);
}

bool Translator::update_strCapturingImageXofY(QString strCapturingImageXofY)
{
    return assignText(m_strCapturingImageXofY, strCapturingImageXofY, &Translator::strCapturingImageXofYChanged);
}

bool Translator::update_strModules(QString strModules)
{
    return assignText(m_strModules, strModules, &Translator::strModulesChanged);
}

bool Translator::update_strStopScriptOnError(QString strStopScriptOnError)
{
    return assignText(m_strStopScriptOnError, strStopScriptOnError, &Translator::strStopScriptOnErrorChanged);
}

bool Translator::update_strErrorLoadingFile(QString strErrorLoadingFile)
{
    return assignText(m_strErrorLoadingFile, strErrorLoadingFile, &Translator::strErrorLoadingFileChanged);
}

bool Translator::update_strCameraMode(QString strCameraMode)
{
    return assignText(m_strCameraMode, strCameraMode, &Translator::strCameraModeChanged);
}

bool Translator::update_strProgressMessage(QString strProgressMessage)
{
    return assignText(m_strProgressMessage, strProgressMessage, &Translator::strProgressMessageChanged);
}

bool Translator::update_strUniqueId(QString strUniqueId)
{
    return assignText(m_strUniqueId, strUniqueId, &Translator::strUniqueIdChanged);
}

bool Translator::update_strGotoUniqueId(QString strGotoUniqueId)
{
    return assignText(m_strGotoUniqueId, strGotoUniqueId, &Translator::strGotoUniqueIdChanged);
}

bool Translator::update_strToggleRecording(QString strToggleRecording)
{
    return assignText(m_strToggleRecording, strToggleRecording, &Translator::strToggleRecordingChanged);
}

bool Translator::update_strAction(QString strAction)
{
    return assignText(m_strAction, strAction, &Translator::strActionChanged);
}

bool Translator::update_strMaxIterations(QString strMaxIterations)
{
    return assignText(m_strMaxIterations, strMaxIterations, &Translator::strMaxIterationsChanged);
}

bool Translator::update_strWaitInterval(QString strWaitInterval)
{
    return assignText(m_strWaitInterval, strWaitInterval, &Translator::strWaitIntervalChanged);
}

bool Translator::update_strWaitUntilTime(QString strWaitUntilTime)
{
    return assignText(m_strWaitUntilTime, strWaitUntilTime, &Translator::strWaitUntilTimeChanged);
}

bool Translator::update_strSpecificDate(QString strSpecificDate)
{
    return assignText(m_strSpecificDate, strSpecificDate, &Translator::strSpecificDateChanged);
}

bool Translator::update_strSpecificTime(QString strSpecificTime)
{
    return assignText(m_strSpecificTime, strSpecificTime, &Translator::strSpecificTimeChanged);
}

bool Translator::update_strWaitForWeekday(QString strWaitForWeekday)
{
    return assignText(m_strWaitForWeekday, strWaitForWeekday, &Translator::strWaitForWeekdayChanged);
}

bool Translator::update_strWeekday(QString strWeekday)
{
    return assignText(m_strWeekday, strWeekday, &Translator::strWeekdayChanged);
}

bool Translator::update_strTargetTimeError(QString strTargetTimeError)
{
    return assignText(m_strTargetTimeError, strTargetTimeError, &Translator::strTargetTimeErrorChanged);
}

bool Translator::update_strDate(QString strDate)
{
    return assignText(m_strDate, strDate, &Translator::strDateChanged);
}

bool Translator::update_strTime(QString strTime)
{
    return assignText(m_strTime, strTime, &Translator::strTimeChanged);
}

bool Translator::update_strWaitForWeekdayInfo(QString strWaitForWeekdayInfo)
{
    return assignText(m_strWaitForWeekdayInfo, strWaitForWeekdayInfo, &Translator::strWaitForWeekdayInfoChanged);
}

bool Translator::update_strWaitForTimeInfo(QString strWaitForTimeInfo)
{
    return assignText(m_strWaitForTimeInfo, strWaitForTimeInfo, &Translator::strWaitForTimeInfoChanged);
}

bool Translator::update_strWaitIntervalInfo(QString strWaitIntervalInfo)
{
    return assignText(m_strWaitIntervalInfo, strWaitIntervalInfo, &Translator::strWaitIntervalInfoChanged);
}

bool Translator::update_strChangeCameraModeInfo(QString strChangeCameraModeInfo)
{
    return assignText(m_strChangeCameraModeInfo, strChangeCameraModeInfo, &Translator::strChangeCameraModeInfoChanged);
}

bool Translator::update_strGotoUniqueIdInfo(QString strGotoUniqueIdInfo)
{
    return assignText(m_strGotoUniqueIdInfo, strGotoUniqueIdInfo, &Translator::strGotoUniqueIdInfoChanged);
}

bool Translator::update_strToggleRecordingInfo(QString strToggleRecordingInfo)
{
    return assignText(m_strToggleRecordingInfo, strToggleRecordingInfo, &Translator::strToggleRecordingInfoChanged);
}

bool Translator::update_strToggleLiveStream(QString strToggleLiveStream)
{
    return assignText(m_strToggleLiveStream, strToggleLiveStream, &Translator::strToggleLiveStreamChanged);
}

bool Translator::update_strToggleLiveStreamInfo(QString strToggleLiveStreamInfo)
{
    return assignText(m_strToggleLiveStreamInfo, strToggleLiveStreamInfo, &Translator::strToggleLiveStreamInfoChanged);
}

bool Translator::update_strCustomCameraCommand(QString strCustomCameraCommand)
{
    return assignText(m_strCustomCameraCommand, strCustomCameraCommand, &Translator::strCustomCameraCommandChanged);
}

bool Translator::update_strCustomCameraCommandInfo(QString strCustomCameraCommandInfo)
{
    return assignText(m_strCustomCameraCommandInfo, strCustomCameraCommandInfo, &Translator::strCustomCameraCommandInfoChanged);
}

bool Translator::update_strCustomExternalCommand(QString strCustomExternalCommand)
{
    return assignText(m_strCustomExternalCommand, strCustomExternalCommand, &Translator::strCustomExternalCommandChanged);
}

bool Translator::update_strCustomExternalCommandInfo(QString strCustomExternalCommandInfo)
{
    return assignText(m_strCustomExternalCommandInfo, strCustomExternalCommandInfo, &Translator::strCustomExternalCommandInfoChanged);
}

bool Translator::update_strCaptureDownloadDelete(QString strCaptureDownloadDelete)
{
    return assignText(m_strCaptureDownloadDelete, strCaptureDownloadDelete, &Translator::strCaptureDownloadDeleteChanged);
}

bool Translator::update_strCaptureDownloadDeleteInfo(QString strCaptureDownloadDeleteInfo)
{
    return assignText(m_strCaptureDownloadDeleteInfo, strCaptureDownloadDeleteInfo, &Translator::strCaptureDownloadDeleteInfoChanged);
}

bool Translator::update_strDownloadAllNewMedia(QString strDownloadAllNewMedia)
{
    return assignText(m_strDownloadAllNewMedia, strDownloadAllNewMedia, &Translator::strDownloadAllNewMediaChanged);
}

bool Translator::update_strDownloadAllNewMediaInfo(QString strDownloadAllNewMediaInfo)
{
    return assignText(m_strDownloadAllNewMediaInfo, strDownloadAllNewMediaInfo, &Translator::strDownloadAllNewMediaInfoChanged);
}

bool Translator::update_strCameraCommand(QString strCameraCommand)
{
    return assignText(m_strCameraCommand, strCameraCommand, &Translator::strCameraCommandChanged);
}

bool Translator::update_strStopCapturingAfter(QString strStopCapturingAfter)
{
    return assignText(m_strStopCapturingAfter, strStopCapturingAfter, &Translator::strStopCapturingAfterChanged);
}

bool Translator::update_strExternalCommand(QString strExternalCommand)
{
    return assignText(m_strExternalCommand, strExternalCommand, &Translator::strExternalCommandChanged);
}

bool Translator::update_strWaitUntilFinished(QString strWaitUntilFinished)
{
    return assignText(m_strWaitUntilFinished, strWaitUntilFinished, &Translator::strWaitUntilFinishedChanged);
}

bool Translator::update_strDeleteAfterDownload(QString strDeleteAfterDownload)
{
    return assignText(m_strDeleteAfterDownload, strDeleteAfterDownload, &Translator::strDeleteAfterDownloadChanged);
}

bool Translator::update_strSeconds(QString strSeconds)
{
    return assignText(m_strSeconds, strSeconds, &Translator::strSecondsChanged);
}

bool Translator::update_strParameters(QString strParameters)
{
    return assignText(m_strParameters, strParameters, &Translator::strParametersChanged);
}

bool Translator::update_strFileWrittenToDocumentDirectory(QString strFileWrittenToDocumentDirectory)
{
    return assignText(m_strFileWrittenToDocumentDirectory, strFileWrittenToDocumentDirectory, &Translator::strFileWrittenToDocumentDirectoryChanged);
}
