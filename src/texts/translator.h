/*
 * Declares a table of translated texts in which a text is made of a read-only property, a getter,
 * a change signal, an update slot and a stored string. The texts flow one way: retranslate() looks
 * them up and passes them to the update slots, the getters return the stored strings, and the
 * change signals tell QML bindings to read again. Some change signals are also connected to update
 * slots of the same object, which is why signals and slots take the same single QString. A new
 * text needs all of these parts plus an assignment in retranslate(), and the names must match
 * exactly because the property declarations refer to the getter and the signal by name.
 */
#pragma once

#include "texts/abstracttranslator.h"

// The application's text table, published to QML as "Translator". Six names of the
// shared table are declared again here with texts of this table's own context; a
// few pairing steps are copies of other steps and follow them.
class Translator : public AbstractTranslator
{
    Q_OBJECT
    Q_PROPERTY(QString strAddCamera READ strAddCamera NOTIFY strAddCameraChanged)
    Q_PROPERTY(QString strNext READ strNext NOTIFY strNextChanged)
    Q_PROPERTY(QString strBack READ strBack NOTIFY strBackChanged)
    Q_PROPERTY(QString strCancel READ strCancel NOTIFY strCancelChanged)
    Q_PROPERTY(QString strHelp READ strHelp NOTIFY strHelpChanged)
    Q_PROPERTY(QString strCameraModelHeadline READ strCameraModelHeadline NOTIFY strCameraModelHeadlineChanged)
    Q_PROPERTY(QString strCameraModelSubHeadline READ strCameraModelSubHeadline NOTIFY strCameraModelSubHeadlineChanged)
    Q_PROPERTY(QString strConnectToCamera READ strConnectToCamera NOTIFY strConnectToCameraChanged)
    Q_PROPERTY(QString strGoProSession4_Wifi1 READ strGoProSession4_Wifi1 NOTIFY strGoProSession4_Wifi1Changed)
    Q_PROPERTY(QString strGoProSession4_Wifi2 READ strGoProSession4_Wifi2 NOTIFY strGoProSession4_Wifi2Changed)
    Q_PROPERTY(QString strGoProSession4_Wifi3 READ strGoProSession4_Wifi3 NOTIFY strGoProSession4_Wifi3Changed)
    Q_PROPERTY(QString strGoProSession4_Wifi4 READ strGoProSession4_Wifi4 NOTIFY strGoProSession4_Wifi4Changed)
    Q_PROPERTY(QString strGoProSession5_Wifi1 READ strGoProSession5_Wifi1 NOTIFY strGoProSession5_Wifi1Changed)
    Q_PROPERTY(QString strGoProSession5_Wifi2 READ strGoProSession5_Wifi2 NOTIFY strGoProSession5_Wifi2Changed)
    Q_PROPERTY(QString strGoProSession5_Wifi3 READ strGoProSession5_Wifi3 NOTIFY strGoProSession5_Wifi3Changed)
    Q_PROPERTY(QString strGoProSession5_Wifi4 READ strGoProSession5_Wifi4 NOTIFY strGoProSession5_Wifi4Changed)
    Q_PROPERTY(QString strGoProSession5_Wifi5 READ strGoProSession5_Wifi5 NOTIFY strGoProSession5_Wifi5Changed)
    Q_PROPERTY(QString strGoProHero4_Wifi1 READ strGoProHero4_Wifi1 NOTIFY strGoProHero4_Wifi1Changed)
    Q_PROPERTY(QString strGoProHero4_Wifi2 READ strGoProHero4_Wifi2 NOTIFY strGoProHero4_Wifi2Changed)
    Q_PROPERTY(QString strGoProHero4_Wifi3 READ strGoProHero4_Wifi3 NOTIFY strGoProHero4_Wifi3Changed)
    Q_PROPERTY(QString strGoProHero4_Wifi4 READ strGoProHero4_Wifi4 NOTIFY strGoProHero4_Wifi4Changed)
    Q_PROPERTY(QString strGoProHero4_Wifi5 READ strGoProHero4_Wifi5 NOTIFY strGoProHero4_Wifi5Changed)
    Q_PROPERTY(QString strGoProHero5_Wifi1 READ strGoProHero5_Wifi1 NOTIFY strGoProHero5_Wifi1Changed)
    Q_PROPERTY(QString strGoProHero5_Wifi2 READ strGoProHero5_Wifi2 NOTIFY strGoProHero5_Wifi2Changed)
    Q_PROPERTY(QString strGoProHero5_Wifi3 READ strGoProHero5_Wifi3 NOTIFY strGoProHero5_Wifi3Changed)
    Q_PROPERTY(QString strGoProHero5_Wifi4 READ strGoProHero5_Wifi4 NOTIFY strGoProHero5_Wifi4Changed)
    Q_PROPERTY(QString strGoProHero5_Wifi5 READ strGoProHero5_Wifi5 NOTIFY strGoProHero5_Wifi5Changed)
    Q_PROPERTY(QString strGoProHero7_Wifi1 READ strGoProHero7_Wifi1 NOTIFY strGoProHero7_Wifi1Changed)
    Q_PROPERTY(QString strGoProHero7_Wifi2 READ strGoProHero7_Wifi2 NOTIFY strGoProHero7_Wifi2Changed)
    Q_PROPERTY(QString strGoProHero7_Wifi3 READ strGoProHero7_Wifi3 NOTIFY strGoProHero7_Wifi3Changed)
    Q_PROPERTY(QString strGoProHero7_Wifi4 READ strGoProHero7_Wifi4 NOTIFY strGoProHero7_Wifi4Changed)
    Q_PROPERTY(QString strGoProHero7_Wifi5 READ strGoProHero7_Wifi5 NOTIFY strGoProHero7_Wifi5Changed)
    Q_PROPERTY(QString strGoProHero7_Wifi6 READ strGoProHero7_Wifi6 NOTIFY strGoProHero7_Wifi6Changed)
    Q_PROPERTY(QString strGoProHero7_Wifi7 READ strGoProHero7_Wifi7 NOTIFY strGoProHero7_Wifi7Changed)
    Q_PROPERTY(QString strGoProFusion_Wifi1 READ strGoProFusion_Wifi1 NOTIFY strGoProFusion_Wifi1Changed)
    Q_PROPERTY(QString strGoProFusion_Wifi2 READ strGoProFusion_Wifi2 NOTIFY strGoProFusion_Wifi2Changed)
    Q_PROPERTY(QString strGoProFusion_Wifi3 READ strGoProFusion_Wifi3 NOTIFY strGoProFusion_Wifi3Changed)
    Q_PROPERTY(QString strGoProFusion_Wifi4 READ strGoProFusion_Wifi4 NOTIFY strGoProFusion_Wifi4Changed)
    Q_PROPERTY(QString strDesktopManualWifiGeneralInstruction READ strDesktopManualWifiGeneralInstruction NOTIFY strDesktopManualWifiGeneralInstructionChanged)
    Q_PROPERTY(QString strAndroidManualWifiGeneralInstruction1 READ strAndroidManualWifiGeneralInstruction1 NOTIFY strAndroidManualWifiGeneralInstruction1Changed)
    Q_PROPERTY(QString strIOSManualWifiGeneralInstruction1 READ strIOSManualWifiGeneralInstruction1 NOTIFY strIOSManualWifiGeneralInstruction1Changed)
    Q_PROPERTY(QString strIOSManualWifiGeneralInstruction2 READ strIOSManualWifiGeneralInstruction2 NOTIFY strIOSManualWifiGeneralInstruction2Changed)
    Q_PROPERTY(QString strUseWifiPasswordFromLastStep READ strUseWifiPasswordFromLastStep NOTIFY strUseWifiPasswordFromLastStepChanged)
    Q_PROPERTY(QString strPressNextButton READ strPressNextButton NOTIFY strPressNextButtonChanged)
    Q_PROPERTY(QString strEnableAutomaticWifi READ strEnableAutomaticWifi NOTIFY strEnableAutomaticWifiChanged)
    Q_PROPERTY(QString strGoProWifiEnterScreenInfo READ strGoProWifiEnterScreenInfo NOTIFY strGoProWifiEnterScreenInfoChanged)
    Q_PROPERTY(QString strWifiName READ strWifiName NOTIFY strWifiNameChanged)
    Q_PROPERTY(QString strWifiPassword READ strWifiPassword NOTIFY strWifiPasswordChanged)
    Q_PROPERTY(QString strHero4PasswordInfo READ strHero4PasswordInfo NOTIFY strHero4PasswordInfoChanged)
    Q_PROPERTY(QString strTestWifi READ strTestWifi NOTIFY strTestWifiChanged)
    Q_PROPERTY(QString strHero4Pin READ strHero4Pin NOTIFY strHero4PinChanged)
    Q_PROPERTY(QString strPairCamera READ strPairCamera NOTIFY strPairCameraChanged)
    Q_PROPERTY(QString strWifiPairingScreenInfo READ strWifiPairingScreenInfo NOTIFY strWifiPairingScreenInfoChanged)
    Q_PROPERTY(QString strManualWifiConnect READ strManualWifiConnect NOTIFY strManualWifiConnectChanged)
    Q_PROPERTY(QString strCameraName READ strCameraName NOTIFY strCameraNameChanged)
    Q_PROPERTY(QString strCameraNameInfo READ strCameraNameInfo NOTIFY strCameraNameInfoChanged)
    Q_PROPERTY(QString strSetName READ strSetName NOTIFY strSetNameChanged)
    Q_PROPERTY(QString strConnectingToWifiNetwork READ strConnectingToWifiNetwork NOTIFY strConnectingToWifiNetworkChanged)
    Q_PROPERTY(QString strRefresh READ strRefresh NOTIFY strRefreshChanged)
    Q_PROPERTY(QString strLookingForWifiNetworks READ strLookingForWifiNetworks NOTIFY strLookingForWifiNetworksChanged)
    Q_PROPERTY(QString strPairingWifiError READ strPairingWifiError NOTIFY strPairingWifiErrorChanged)
    Q_PROPERTY(QString strSettings READ strSettings NOTIFY strSettingsChanged)
    Q_PROPERTY(QString strStreamingServer READ strStreamingServer NOTIFY strStreamingServerChanged)
    Q_PROPERTY(QString strStreamingServerInfo READ strStreamingServerInfo NOTIFY strStreamingServerInfoChanged)
    Q_PROPERTY(QString strExposureSeries READ strExposureSeries NOTIFY strExposureSeriesChanged)
    Q_PROPERTY(QString strHDR READ strHDR NOTIFY strHDRChanged)
    Q_PROPERTY(QString strNew READ strNew NOTIFY strNewChanged)
    Q_PROPERTY(QString strLoad READ strLoad NOTIFY strLoadChanged)
    Q_PROPERTY(QString strAdd READ strAdd NOTIFY strAddChanged)
    Q_PROPERTY(QString strDeletePresetWarning READ strDeletePresetWarning NOTIFY strDeletePresetWarningChanged)
    Q_PROPERTY(QString strName READ strName NOTIFY strNameChanged)
    Q_PROPERTY(QString strSaveAs READ strSaveAs NOTIFY strSaveAsChanged)
    Q_PROPERTY(QString strSelectAPreset READ strSelectAPreset NOTIFY strSelectAPresetChanged)
    Q_PROPERTY(QString strRepeatWhenFinished READ strRepeatWhenFinished NOTIFY strRepeatWhenFinishedChanged)
    Q_PROPERTY(QString strExposureCompensation READ strExposureCompensation NOTIFY strExposureCompensationChanged)
    Q_PROPERTY(QString strShutterTime READ strShutterTime NOTIFY strShutterTimeChanged)
    Q_PROPERTY(QString strWhiteBalance READ strWhiteBalance NOTIFY strWhiteBalanceChanged)
    Q_PROPERTY(QString strNightMode READ strNightMode NOTIFY strNightModeChanged)
    Q_PROPERTY(QString strISOMin READ strISOMin NOTIFY strISOMinChanged)
    Q_PROPERTY(QString strISOMax READ strISOMax NOTIFY strISOMaxChanged)
    Q_PROPERTY(QString strOn READ strOn NOTIFY strOnChanged)
    Q_PROPERTY(QString strOff READ strOff NOTIFY strOffChanged)
    Q_PROPERTY(QString strDelay READ strDelay NOTIFY strDelayChanged)
    Q_PROPERTY(QString strDelayBetweenShots READ strDelayBetweenShots NOTIFY strDelayBetweenShotsChanged)
    Q_PROPERTY(QString strAuto READ strAuto NOTIFY strAutoChanged)
    Q_PROPERTY(QString strCapturingImageXofY READ strCapturingImageXofY NOTIFY strCapturingImageXofYChanged)
    Q_PROPERTY(QString strModules READ strModules NOTIFY strModulesChanged)
    Q_PROPERTY(QString strStopScriptOnError READ strStopScriptOnError NOTIFY strStopScriptOnErrorChanged)
    Q_PROPERTY(QString strErrorLoadingFile READ strErrorLoadingFile NOTIFY strErrorLoadingFileChanged)
    Q_PROPERTY(QString strCameraMode READ strCameraMode NOTIFY strCameraModeChanged)
    Q_PROPERTY(QString strProgressMessage READ strProgressMessage NOTIFY strProgressMessageChanged)
    Q_PROPERTY(QString strUniqueId READ strUniqueId NOTIFY strUniqueIdChanged)
    Q_PROPERTY(QString strGotoUniqueId READ strGotoUniqueId NOTIFY strGotoUniqueIdChanged)
    Q_PROPERTY(QString strToggleRecording READ strToggleRecording NOTIFY strToggleRecordingChanged)
    Q_PROPERTY(QString strAction READ strAction NOTIFY strActionChanged)
    Q_PROPERTY(QString strMaxIterations READ strMaxIterations NOTIFY strMaxIterationsChanged)
    Q_PROPERTY(QString strWaitInterval READ strWaitInterval NOTIFY strWaitIntervalChanged)
    Q_PROPERTY(QString strWaitUntilTime READ strWaitUntilTime NOTIFY strWaitUntilTimeChanged)
    Q_PROPERTY(QString strSpecificDate READ strSpecificDate NOTIFY strSpecificDateChanged)
    Q_PROPERTY(QString strSpecificTime READ strSpecificTime NOTIFY strSpecificTimeChanged)
    Q_PROPERTY(QString strWaitForWeekday READ strWaitForWeekday NOTIFY strWaitForWeekdayChanged)
    Q_PROPERTY(QString strWeekday READ strWeekday NOTIFY strWeekdayChanged)
    Q_PROPERTY(QString strTargetTimeError READ strTargetTimeError NOTIFY strTargetTimeErrorChanged)
    Q_PROPERTY(QString strDate READ strDate NOTIFY strDateChanged)
    Q_PROPERTY(QString strTime READ strTime NOTIFY strTimeChanged)
    Q_PROPERTY(QString strWaitForWeekdayInfo READ strWaitForWeekdayInfo NOTIFY strWaitForWeekdayInfoChanged)
    Q_PROPERTY(QString strWaitForTimeInfo READ strWaitForTimeInfo NOTIFY strWaitForTimeInfoChanged)
    Q_PROPERTY(QString strWaitIntervalInfo READ strWaitIntervalInfo NOTIFY strWaitIntervalInfoChanged)
    Q_PROPERTY(QString strChangeCameraModeInfo READ strChangeCameraModeInfo NOTIFY strChangeCameraModeInfoChanged)
    Q_PROPERTY(QString strGotoUniqueIdInfo READ strGotoUniqueIdInfo NOTIFY strGotoUniqueIdInfoChanged)
    Q_PROPERTY(QString strToggleRecordingInfo READ strToggleRecordingInfo NOTIFY strToggleRecordingInfoChanged)
    Q_PROPERTY(QString strToggleLiveStream READ strToggleLiveStream NOTIFY strToggleLiveStreamChanged)
    Q_PROPERTY(QString strToggleLiveStreamInfo READ strToggleLiveStreamInfo NOTIFY strToggleLiveStreamInfoChanged)
    Q_PROPERTY(QString strCustomCameraCommand READ strCustomCameraCommand NOTIFY strCustomCameraCommandChanged)
    Q_PROPERTY(QString strCustomCameraCommandInfo READ strCustomCameraCommandInfo NOTIFY strCustomCameraCommandInfoChanged)
    Q_PROPERTY(QString strCustomExternalCommand READ strCustomExternalCommand NOTIFY strCustomExternalCommandChanged)
    Q_PROPERTY(QString strCustomExternalCommandInfo READ strCustomExternalCommandInfo NOTIFY strCustomExternalCommandInfoChanged)
    Q_PROPERTY(QString strCaptureDownloadDelete READ strCaptureDownloadDelete NOTIFY strCaptureDownloadDeleteChanged)
    Q_PROPERTY(QString strCaptureDownloadDeleteInfo READ strCaptureDownloadDeleteInfo NOTIFY strCaptureDownloadDeleteInfoChanged)
    Q_PROPERTY(QString strDownloadAllNewMedia READ strDownloadAllNewMedia NOTIFY strDownloadAllNewMediaChanged)
    Q_PROPERTY(QString strDownloadAllNewMediaInfo READ strDownloadAllNewMediaInfo NOTIFY strDownloadAllNewMediaInfoChanged)
    Q_PROPERTY(QString strCameraCommand READ strCameraCommand NOTIFY strCameraCommandChanged)
    Q_PROPERTY(QString strStopCapturingAfter READ strStopCapturingAfter NOTIFY strStopCapturingAfterChanged)
    Q_PROPERTY(QString strExternalCommand READ strExternalCommand NOTIFY strExternalCommandChanged)
    Q_PROPERTY(QString strWaitUntilFinished READ strWaitUntilFinished NOTIFY strWaitUntilFinishedChanged)
    Q_PROPERTY(QString strDeleteAfterDownload READ strDeleteAfterDownload NOTIFY strDeleteAfterDownloadChanged)
    Q_PROPERTY(QString strSeconds READ strSeconds NOTIFY strSecondsChanged)
    Q_PROPERTY(QString strParameters READ strParameters NOTIFY strParametersChanged)
    Q_PROPERTY(QString strFileWrittenToDocumentDirectory READ strFileWrittenToDocumentDirectory NOTIFY strFileWrittenToDocumentDirectoryChanged)

public:
    // Being explicit, it keeps a QObject pointer from turning into a table by implicit conversion.
    // Constructing one directly gives a filled table of its own that instance() does not know
    // about; code that wants the shared texts has to go through instance().
    explicit Translator(QObject *parent = nullptr);
    // A QObject parent deletes its children through the base class pointer, so this destructor is
    // reached by virtual dispatch when the parent goes away.
    ~Translator() override;

    // The process-wide table; created on the first call, with that call's parent.
    static Translator *instance(QObject *parent = nullptr);

    // Has to run after a new QTranslator is installed or removed, because the texts are stored
    // results and do not change by themselves. Running it repeatedly is expected: the texts are
    // assigned anew and the connections between steps are not doubled.
    void retranslate() override;

    // The getters return what the last update stored and do no lookup of their own, so reading is
    // cheap: a QString returned by value shares its data with the field until one of them is
    // modified. It also means that a getter gives the old language between the installation of a
    // translator and the next retranslate().
    QString strAddCamera() const { return m_strAddCamera; }
    // Three source texts quote this label in their wording: strGoProSession4_Wifi4,
    // strGoProHero5_Wifi5 and strPressNextButton. Renaming the button means rewording those as
    // well, in English and in the translations, or the instructions point to a button the user
    // can't find.
    QString strNext() const { return m_strNext; }
    QString strBack() const { return m_strBack; }
    QString strCancel() const { return m_strCancel; }
    QString strHelp() const { return m_strHelp; }
    QString strCameraModelHeadline() const { return m_strCameraModelHeadline; }
    QString strCameraModelSubHeadline() const { return m_strCameraModelSubHeadline; }
    QString strConnectToCamera() const { return m_strConnectToCamera; }
    // Also shown as the first Session5 step. A change of wording here reaches both camera models,
    // so text that suits just one of them should not be added to it.
    QString strGoProSession4_Wifi1() const { return m_strGoProSession4_Wifi1; }
    // Not shared with Session5, because the screen named in the text differs: here it is 'App&RC',
    // there 'CONNECTION SETTINGS'. The rest of the sentence is the same in both, so a correction
    // to one usually belongs in the other.
    QString strGoProSession4_Wifi2() const { return m_strGoProSession4_Wifi2; }
    QString strGoProSession4_Wifi3() const { return m_strGoProSession4_Wifi3; }
    // Ends the Session4 steps with a PIN code on the camera screen, and is reused as the last
    // Hero4 step. The other four models end with the Wifi name and password instead.
    QString strGoProSession4_Wifi4() const { return m_strGoProSession4_Wifi4; }
    // Returns the copied text from its own field and not from the Session4 field, so it can have
    // its own property and its own change signal for bindings.
    QString strGoProSession5_Wifi1() const { return m_strGoProSession5_Wifi1; }
    QString strGoProSession5_Wifi2() const { return m_strGoProSession5_Wifi2; }
    QString strGoProSession5_Wifi3() const { return m_strGoProSession5_Wifi3; }
    QString strGoProSession5_Wifi4() const { return m_strGoProSession5_Wifi4; }
    // Takes its text from Hero5 although the neighbouring steps 1 and 3 come from Session4. This
    // camera ends by showing the Wifi name and password, which is what the Hero5 text describes,
    // while the Session4 ending talks about a PIN.
    QString strGoProSession5_Wifi5() const { return m_strGoProSession5_Wifi5; }
    QString strGoProHero4_Wifi1() const { return m_strGoProHero4_Wifi1; }
    QString strGoProHero4_Wifi2() const { return m_strGoProHero4_Wifi2; }
    QString strGoProHero4_Wifi3() const { return m_strGoProHero4_Wifi3; }
    QString strGoProHero4_Wifi4() const { return m_strGoProHero4_Wifi4; }
    // Steps 1 to 4 have texts of their own; this one repeats the Session4 ending, so the user
    // arrives at the same PIN code message on both models.
    QString strGoProHero4_Wifi5() const { return m_strGoProHero4_Wifi5; }
    QString strGoProHero5_Wifi1() const { return m_strGoProHero5_Wifi1; }
    QString strGoProHero5_Wifi2() const { return m_strGoProHero5_Wifi2; }
    QString strGoProHero5_Wifi3() const { return m_strGoProHero5_Wifi3; }
    QString strGoProHero5_Wifi4() const { return m_strGoProHero5_Wifi4; }
    // The common ending for the models that display Wifi name and password. Three other steps
    // repeat it: Session5 step 5, Hero7 step 7 and Fusion step 4. It must stay free of details
    // that hold for Hero5 alone.
    QString strGoProHero5_Wifi5() const { return m_strGoProHero5_Wifi5; }
    // Steps 1, 3 and 5 of Hero7 have the same English texts as steps 1, 2 and 4 of Hero5. They
    // agree because both lookups use the same catalogue key, not because of a connection, so
    // editing one English literal separates the pair.
    QString strGoProHero7_Wifi1() const { return m_strGoProHero7_Wifi1; }
    QString strGoProHero7_Wifi2() const { return m_strGoProHero7_Wifi2; }
    QString strGoProHero7_Wifi3() const { return m_strGoProHero7_Wifi3; }
    QString strGoProHero7_Wifi4() const { return m_strGoProHero7_Wifi4; }
    QString strGoProHero7_Wifi5() const { return m_strGoProHero7_Wifi5; }
    // The extra step that makes this guide seven texts long: the camera first shows an information
    // screen, and the Wifi details described in step 7 appear after the symbol on it is pressed.
    QString strGoProHero7_Wifi6() const { return m_strGoProHero7_Wifi6; }
    QString strGoProHero7_Wifi7() const { return m_strGoProHero7_Wifi7; }
    QString strGoProFusion_Wifi1() const { return m_strGoProFusion_Wifi1; }
    QString strGoProFusion_Wifi2() const { return m_strGoProFusion_Wifi2; }
    QString strGoProFusion_Wifi3() const { return m_strGoProFusion_Wifi3; }
    // The Fusion guide has four steps, and this last one is again the Hero5 ending. A page that
    // walks through the steps must use the count of the chosen model, as the six guides have
    // between four and seven.
    QString strGoProFusion_Wifi4() const { return m_strGoProFusion_Wifi4; }
    // The wording speaks of the password from the last step, so it makes sense just after a step
    // that ended with the Wifi name and password on the camera. Moving the page that shows it
    // calls for a new text.
    QString strDesktopManualWifiGeneralInstruction() const { return m_strDesktopManualWifiGeneralInstruction; }
    QString strAndroidManualWifiGeneralInstruction1() const { return m_strAndroidManualWifiGeneralInstruction1; }
    QString strIOSManualWifiGeneralInstruction1() const { return m_strIOSManualWifiGeneralInstruction1; }
    QString strIOSManualWifiGeneralInstruction2() const { return m_strIOSManualWifiGeneralInstruction2; }
    // Like the desktop instruction, this depends on the order of the pages, since it refers back
    // to a password the user has already seen.
    QString strUseWifiPasswordFromLastStep() const { return m_strUseWifiPasswordFromLastStep; }
    QString strPressNextButton() const { return m_strPressNextButton; }
    QString strEnableAutomaticWifi() const { return m_strEnableAutomaticWifi; }
    // Quotes the label of strTestWifi, so the two have to be changed together. The network name in
    // it is an example of the usual form, starting with 'GP', and nothing in this table checks a
    // name against it.
    QString strGoProWifiEnterScreenInfo() const { return m_strGoProWifiEnterScreenInfo; }
    QString strWifiName() const { return m_strWifiName; }
    QString strWifiPassword() const { return m_strWifiPassword; }
    // The one text of this class that is stored with a value already inserted. Callers show it as
    // it is; calling arg() on it would find no placeholder to replace unless the password itself
    // contained one.
    QString strHero4PasswordInfo() const { return m_strHero4PasswordInfo; }
    QString strTestWifi() const { return m_strTestWifi; }
    QString strHero4Pin() const { return m_strHero4Pin; }
    QString strPairCamera() const { return m_strPairCamera; }
    QString strWifiPairingScreenInfo() const { return m_strWifiPairingScreenInfo; }
    QString strManualWifiConnect() const { return m_strManualWifiConnect; }
    QString strCameraName() const { return m_strCameraName; }
    QString strCameraNameInfo() const { return m_strCameraNameInfo; }
    QString strSetName() const { return m_strSetName; }
    // Still contains %1 and must be completed with the network name before it is shown. For a
    // network called GP12345 the English result is: Connecting to Wifi network 'GP12345'...
    QString strConnectingToWifiNetwork() const { return m_strConnectingToWifiNetwork; }
    QString strRefresh() const { return m_strRefresh; }
    // Complete as it stands, unlike the connecting message above, because no network has been
    // chosen while the search is running.
    QString strLookingForWifiNetworks() const { return m_strLookingForWifiNetworks; }
    QString strPairingWifiError() const { return m_strPairingWifiError; }
    QString strSettings() const { return m_strSettings; }
    QString strStreamingServer() const { return m_strStreamingServer; }
    QString strStreamingServerInfo() const { return m_strStreamingServerInfo; }
    QString strExposureSeries() const { return m_strExposureSeries; }
    QString strHDR() const { return m_strHDR; }
    // One-word texts such as this, strLoad, strAdd and strAuto are looked up without a
    // disambiguation argument, so a language has one translation for the word in the whole
    // context. A second use that needs another gender or form has to pass a disambiguation to tr()
    // and become a text of its own.
    QString strNew() const { return m_strNew; }
    QString strLoad() const { return m_strLoad; }
    QString strAdd() const { return m_strAdd; }
    // Warns that the deletion is final, so it belongs before the action, in a question the user
    // can still decline.
    QString strDeletePresetWarning() const { return m_strDeletePresetWarning; }
    QString strName() const { return m_strName; }
    QString strSaveAs() const { return m_strSaveAs; }
    QString strSelectAPreset() const { return m_strSelectAPreset; }
    QString strRepeatWhenFinished() const { return m_strRepeatWhenFinished; }
    QString strExposureCompensation() const { return m_strExposureCompensation; }
    QString strShutterTime() const { return m_strShutterTime; }
    QString strWhiteBalance() const { return m_strWhiteBalance; }
    QString strNightMode() const { return m_strNightMode; }
    QString strISOMin() const { return m_strISOMin; }
    QString strISOMax() const { return m_strISOMax; }
    // The source texts for on and off are in lower case, unlike the other labels of this table, so
    // they read correctly behind a label but not at the start of a line.
    QString strOn() const { return m_strOn; }
    QString strOff() const { return m_strOff; }
    QString strDelay() const { return m_strDelay; }
    // A full explanation and not a label, in contrast to strDelay. It tells the user what to
    // change when photos are missing, so a display for it needs room for two sentences.
    QString strDelayBetweenShots() const { return m_strDelayBetweenShots; }
    QString strAuto() const { return m_strAuto; }
    // Both %1 and %2 are left for the caller: the first is the number of the current image, the
    // second the total. Passing them in the opposite order turns image 3 of 10 into image 10 of 3.
    QString strCapturingImageXofY() const { return m_strCapturingImageXofY; }
    QString strModules() const { return m_strModules; }
    QString strStopScriptOnError() const { return m_strStopScriptOnError; }
    QString strErrorLoadingFile() const { return m_strErrorLoadingFile; }
    QString strCameraMode() const { return m_strCameraMode; }
    QString strProgressMessage() const { return m_strProgressMessage; }
    QString strUniqueId() const { return m_strUniqueId; }
    QString strGotoUniqueId() const { return m_strGotoUniqueId; }
    QString strToggleRecording() const { return m_strToggleRecording; }
    QString strAction() const { return m_strAction; }
    QString strMaxIterations() const { return m_strMaxIterations; }
    QString strWaitInterval() const { return m_strWaitInterval; }
    // Its description is strWaitForTimeInfo, so the names of the pair do not follow the usual
    // pattern of a title name with Info added. Code that builds one name from the other would miss
    // it.
    QString strWaitUntilTime() const { return m_strWaitUntilTime; }
    QString strSpecificDate() const { return m_strSpecificDate; }
    QString strSpecificTime() const { return m_strSpecificTime; }
    QString strWaitForWeekday() const { return m_strWaitForWeekday; }
    QString strWeekday() const { return m_strWeekday; }
    // Covers a point in time as well as an interval, so one message serves both kinds of input. It
    // states that the target has to lie in the future, and the comparison is left to the code that
    // shows it.
    QString strTargetTimeError() const { return m_strTargetTimeError; }
    QString strDate() const { return m_strDate; }
    QString strTime() const { return m_strTime; }
    QString strWaitForWeekdayInfo() const { return m_strWaitForWeekdayInfo; }
    QString strWaitForTimeInfo() const { return m_strWaitForTimeInfo; }
    // Names milliseconds as the unit, so a field described by this text has to be read as such: an
    // entry of 1500 means one and a half seconds.
    QString strWaitIntervalInfo() const { return m_strWaitIntervalInfo; }
    // Stands without a title of the same stem: this class has strCameraMode but no
    // strChangeCameraMode.
    QString strChangeCameraModeInfo() const { return m_strChangeCameraModeInfo; }
    // Promises a special case: a maximum of 0 means that the module keeps jumping without limit,
    // while 3 allows three jumps. The code that counts the iterations and this sentence have to
    // agree, so neither should be changed alone.
    QString strGotoUniqueIdInfo() const { return m_strGotoUniqueIdInfo; }
    QString strToggleRecordingInfo() const { return m_strToggleRecordingInfo; }
    QString strToggleLiveStream() const { return m_strToggleLiveStream; }
    // Mentions a side use besides the stream itself, preventing the automatic Wifi shutdown. The
    // sentence must be kept in the translations, since the title strToggleLiveStream gives no hint
    // of it.
    QString strToggleLiveStreamInfo() const { return m_strToggleLiveStreamInfo; }
    QString strCustomCameraCommand() const { return m_strCustomCameraCommand; }
    QString strCustomCameraCommandInfo() const { return m_strCustomCameraCommandInfo; }
    // Has the same English text as strExternalCommand and therefore the same translation. They
    // remain two properties, so one can be reworded without the other by giving it a different
    // source text.
    QString strCustomExternalCommand() const { return m_strCustomExternalCommand; }
    QString strCustomExternalCommandInfo() const { return m_strCustomExternalCommandInfo; }
    QString strCaptureDownloadDelete() const { return m_strCaptureDownloadDelete; }
    // Spells out the order that the short title implies: capture, then download, then delete.
    // Deletion from the camera comes last, after the file has been downloaded.
    QString strCaptureDownloadDeleteInfo() const { return m_strCaptureDownloadDeleteInfo; }
    QString strDownloadAllNewMedia() const { return m_strDownloadAllNewMedia; }
    // Explains what counts as new: the files on the device are compared with those on the camera.
    // A user can expect from it that media removed from the device may be regarded as new again.
    QString strDownloadAllNewMediaInfo() const { return m_strDownloadAllNewMediaInfo; }
    QString strCameraCommand() const { return m_strCameraCommand; }
    QString strStopCapturingAfter() const { return m_strStopCapturingAfter; }
    QString strExternalCommand() const { return m_strExternalCommand; }
    QString strWaitUntilFinished() const { return m_strWaitUntilFinished; }
    QString strDeleteAfterDownload() const { return m_strDeleteAfterDownload; }
    QString strSeconds() const { return m_strSeconds; }
    QString strParameters() const { return m_strParameters; }
    // Reports a finished save, so it is to be shown after the file has been written and not when
    // writing starts. It names the directory in general terms and has no placeholder for a path.
    QString strFileWrittenToDocumentDirectory() const { return m_strFileWrittenToDocumentDirectory; }

signals:
    // The change signals carry the new text, which lets them be connected straight to an update
    // slot. QML uses them as notifiers: a binding that read the property is evaluated again when
    // its signal is emitted. Without such a signal visible texts would stay in the old language
    // until the page was created anew.
    void strAddCameraChanged(QString strAddCamera);
    void strNextChanged(QString strNext);
    void strBackChanged(QString strBack);
    void strCancelChanged(QString strCancel);
    void strHelpChanged(QString strHelp);
    void strCameraModelHeadlineChanged(QString strCameraModelHeadline);
    void strCameraModelSubHeadlineChanged(QString strCameraModelSubHeadline);
    void strConnectToCameraChanged(QString strConnectToCamera);
    // Connected in retranslate() to update_strGoProSession5_Wifi1(), so a new text for this step
    // goes to the Session5 step in the same call. Sender and receiver are one object, hence the
    // slot runs directly when the signal is emitted in the object's own thread.
    void strGoProSession4_Wifi1Changed(QString strGoProSession4_Wifi1);
    void strGoProSession4_Wifi2Changed(QString strGoProSession4_Wifi2);
    // Feeds step 3 of Session5. Step 2 in between is not connected, since the two models name
    // different screens there.
    void strGoProSession4_Wifi3Changed(QString strGoProSession4_Wifi3);
    // Feeds the last step of Hero4, not one of Session5. The connection is made after this text
    // has been assigned in the first pass, so that first time the direct copy in retranslate()
    // fills the Hero4 step; afterwards the signal can do so too.
    void strGoProSession4_Wifi4Changed(QString strGoProSession4_Wifi4);
    // An end point of the copying: nothing in retranslate() connects it onward. The sources and
    // the copies are separate sets of steps, so the connections are one level deep and an update
    // can't run in a circle. Keep it that way when connecting further steps.
    void strGoProSession5_Wifi1Changed(QString strGoProSession5_Wifi1);
    void strGoProSession5_Wifi2Changed(QString strGoProSession5_Wifi2);
    void strGoProSession5_Wifi3Changed(QString strGoProSession5_Wifi3);
    void strGoProSession5_Wifi4Changed(QString strGoProSession5_Wifi4);
    void strGoProSession5_Wifi5Changed(QString strGoProSession5_Wifi5);
    void strGoProHero4_Wifi1Changed(QString strGoProHero4_Wifi1);
    void strGoProHero4_Wifi2Changed(QString strGoProHero4_Wifi2);
    void strGoProHero4_Wifi3Changed(QString strGoProHero4_Wifi3);
    void strGoProHero4_Wifi4Changed(QString strGoProHero4_Wifi4);
    void strGoProHero4_Wifi5Changed(QString strGoProHero4_Wifi5);
    void strGoProHero5_Wifi1Changed(QString strGoProHero5_Wifi1);
    void strGoProHero5_Wifi2Changed(QString strGoProHero5_Wifi2);
    void strGoProHero5_Wifi3Changed(QString strGoProHero5_Wifi3);
    void strGoProHero5_Wifi4Changed(QString strGoProHero5_Wifi4);
    // Has three receivers within the table, in the order they were connected: Session5 step 5,
    // Hero7 step 7 and Fusion step 4. On the first pass just the Session5 connection exists when
    // this text is assigned; the other two are made later in that pass, after a direct copy of the
    // text that is current by then.
    void strGoProHero5_Wifi5Changed(QString strGoProHero5_Wifi5);
    void strGoProHero7_Wifi1Changed(QString strGoProHero7_Wifi1);
    void strGoProHero7_Wifi2Changed(QString strGoProHero7_Wifi2);
    void strGoProHero7_Wifi3Changed(QString strGoProHero7_Wifi3);
    void strGoProHero7_Wifi4Changed(QString strGoProHero7_Wifi4);
    void strGoProHero7_Wifi5Changed(QString strGoProHero7_Wifi5);
    void strGoProHero7_Wifi6Changed(QString strGoProHero7_Wifi6);
    // Serves bindings to the Hero7 step and has no receiver in this table. A further step that
    // needs the same ending should be connected to strGoProHero5_Wifi5Changed, the source, and not
    // to this copy.
    void strGoProHero7_Wifi7Changed(QString strGoProHero7_Wifi7);
    void strGoProFusion_Wifi1Changed(QString strGoProFusion_Wifi1);
    void strGoProFusion_Wifi2Changed(QString strGoProFusion_Wifi2);
    void strGoProFusion_Wifi3Changed(QString strGoProFusion_Wifi3);
    void strGoProFusion_Wifi4Changed(QString strGoProFusion_Wifi4);
    void strDesktopManualWifiGeneralInstructionChanged(QString strDesktopManualWifiGeneralInstruction);
    void strAndroidManualWifiGeneralInstruction1Changed(QString strAndroidManualWifiGeneralInstruction1);
    void strIOSManualWifiGeneralInstruction1Changed(QString strIOSManualWifiGeneralInstruction1);
    void strIOSManualWifiGeneralInstruction2Changed(QString strIOSManualWifiGeneralInstruction2);
    void strUseWifiPasswordFromLastStepChanged(QString strUseWifiPasswordFromLastStep);
    void strPressNextButtonChanged(QString strPressNextButton);
    void strEnableAutomaticWifiChanged(QString strEnableAutomaticWifi);
    void strGoProWifiEnterScreenInfoChanged(QString strGoProWifiEnterScreenInfo);
    void strWifiNameChanged(QString strWifiName);
    void strWifiPasswordChanged(QString strWifiPassword);
    // The notifier for a sentence that can change for two reasons, a new language and a new
    // default password, so a binding to it may be refreshed outside a language change.
    void strHero4PasswordInfoChanged(QString strHero4PasswordInfo);
    void strTestWifiChanged(QString strTestWifi);
    void strHero4PinChanged(QString strHero4Pin);
    void strPairCameraChanged(QString strPairCamera);
    void strWifiPairingScreenInfoChanged(QString strWifiPairingScreenInfo);
    void strManualWifiConnectChanged(QString strManualWifiConnect);
    void strCameraNameChanged(QString strCameraName);
    void strCameraNameInfoChanged(QString strCameraNameInfo);
    void strSetNameChanged(QString strSetName);
    // The argument is the template with %1 in it, not a finished message. A receiver that displays
    // it has to insert the network name again each time.
    void strConnectingToWifiNetworkChanged(QString strConnectingToWifiNetwork);
    void strRefreshChanged(QString strRefresh);
    void strLookingForWifiNetworksChanged(QString strLookingForWifiNetworks);
    void strPairingWifiErrorChanged(QString strPairingWifiError);
    void strSettingsChanged(QString strSettings);
    void strStreamingServerChanged(QString strStreamingServer);
    void strStreamingServerInfoChanged(QString strStreamingServerInfo);
    void strExposureSeriesChanged(QString strExposureSeries);
    void strHDRChanged(QString strHDR);
    void strNewChanged(QString strNew);
    void strLoadChanged(QString strLoad);
    void strAddChanged(QString strAdd);
    void strDeletePresetWarningChanged(QString strDeletePresetWarning);
    void strNameChanged(QString strName);
    void strSaveAsChanged(QString strSaveAs);
    void strSelectAPresetChanged(QString strSelectAPreset);
    void strRepeatWhenFinishedChanged(QString strRepeatWhenFinished);
    void strExposureCompensationChanged(QString strExposureCompensation);
    void strShutterTimeChanged(QString strShutterTime);
    void strWhiteBalanceChanged(QString strWhiteBalance);
    void strNightModeChanged(QString strNightMode);
    void strISOMinChanged(QString strISOMin);
    void strISOMaxChanged(QString strISOMax);
    void strOnChanged(QString strOn);
    void strOffChanged(QString strOff);
    void strDelayChanged(QString strDelay);
    void strDelayBetweenShotsChanged(QString strDelayBetweenShots);
    void strAutoChanged(QString strAuto);
    // Carries a template with two open placeholders. A progress display that keeps a finished
    // message must rebuild it from the new template and its current numbers when this arrives.
    void strCapturingImageXofYChanged(QString strCapturingImageXofY);
    void strModulesChanged(QString strModules);
    void strStopScriptOnErrorChanged(QString strStopScriptOnError);
    void strErrorLoadingFileChanged(QString strErrorLoadingFile);
    void strCameraModeChanged(QString strCameraMode);
    void strProgressMessageChanged(QString strProgressMessage);
    void strUniqueIdChanged(QString strUniqueId);
    void strGotoUniqueIdChanged(QString strGotoUniqueId);
    void strToggleRecordingChanged(QString strToggleRecording);
    void strActionChanged(QString strAction);
    void strMaxIterationsChanged(QString strMaxIterations);
    void strWaitIntervalChanged(QString strWaitInterval);
    void strWaitUntilTimeChanged(QString strWaitUntilTime);
    void strSpecificDateChanged(QString strSpecificDate);
    void strSpecificTimeChanged(QString strSpecificTime);
    void strWaitForWeekdayChanged(QString strWaitForWeekday);
    void strWeekdayChanged(QString strWeekday);
    void strTargetTimeErrorChanged(QString strTargetTimeError);
    void strDateChanged(QString strDate);
    void strTimeChanged(QString strTime);
    void strWaitForWeekdayInfoChanged(QString strWaitForWeekdayInfo);
    void strWaitForTimeInfoChanged(QString strWaitForTimeInfo);
    void strWaitIntervalInfoChanged(QString strWaitIntervalInfo);
    void strChangeCameraModeInfoChanged(QString strChangeCameraModeInfo);
    // As with the other signals here, the argument equals what a receiver would get from the
    // getter of the same stem, so a handler may use either one.
    void strGotoUniqueIdInfoChanged(QString strGotoUniqueIdInfo);
    void strToggleRecordingInfoChanged(QString strToggleRecordingInfo);
    void strToggleLiveStreamChanged(QString strToggleLiveStream);
    void strToggleLiveStreamInfoChanged(QString strToggleLiveStreamInfo);
    void strCustomCameraCommandChanged(QString strCustomCameraCommand);
    void strCustomCameraCommandInfoChanged(QString strCustomCameraCommandInfo);
    void strCustomExternalCommandChanged(QString strCustomExternalCommand);
    void strCustomExternalCommandInfoChanged(QString strCustomExternalCommandInfo);
    void strCaptureDownloadDeleteChanged(QString strCaptureDownloadDelete);
    void strCaptureDownloadDeleteInfoChanged(QString strCaptureDownloadDeleteInfo);
    void strDownloadAllNewMediaChanged(QString strDownloadAllNewMedia);
    void strDownloadAllNewMediaInfoChanged(QString strDownloadAllNewMediaInfo);
    void strCameraCommandChanged(QString strCameraCommand);
    void strStopCapturingAfterChanged(QString strStopCapturingAfter);
    void strExternalCommandChanged(QString strExternalCommand);
    void strWaitUntilFinishedChanged(QString strWaitUntilFinished);
    void strDeleteAfterDownloadChanged(QString strDeleteAfterDownload);
    void strSecondsChanged(QString strSeconds);
    void strParametersChanged(QString strParameters);
    // Signals are declared without a body because moc generates it from this section. A name that
    // differs from the one given after NOTIFY in the property stops the build.
    void strFileWrittenToDocumentDirectoryChanged(QString strFileWrittenToDocumentDirectory);

public slots:
    // The slots take the text by value to match the signals they can be connected to, and return a
    // bool that a signal connection discards. The properties have no WRITE part, so QML can't
    // assign to them, but public slots can be called from QML. A text set that way lasts until the
    // next retranslate() assigns the translated one.
    bool update_strAddCamera(QString strAddCamera);
    bool update_strNext(QString strNext);
    bool update_strBack(QString strBack);
    bool update_strCancel(QString strCancel);
    bool update_strHelp(QString strHelp);
    bool update_strCameraModelHeadline(QString strCameraModelHeadline);
    bool update_strCameraModelSubHeadline(QString strCameraModelSubHeadline);
    bool update_strConnectToCamera(QString strConnectToCamera);
    // Session5 step 1 is meant to carry the same text, so a caller who wants to change this step
    // alone has to reckon with the connection made in retranslate(), which passes the change on.
    bool update_strGoProSession4_Wifi1(QString strGoProSession4_Wifi1);
    bool update_strGoProSession4_Wifi2(QString strGoProSession4_Wifi2);
    bool update_strGoProSession4_Wifi3(QString strGoProSession4_Wifi3);
    bool update_strGoProSession4_Wifi4(QString strGoProSession4_Wifi4);
    // Target of strGoProSession4_Wifi1Changed as well as of the direct call in retranslate(). A
    // text set here by hand does not flow back to Session4 and is replaced the next time the
    // source step announces a change.
    bool update_strGoProSession5_Wifi1(QString strGoProSession5_Wifi1);
    bool update_strGoProSession5_Wifi2(QString strGoProSession5_Wifi2);
    // Reached in two ways, by the copy in retranslate() and by the Session4 signal. Receiving the
    // same text twice in one pass is normal and must stay harmless.
    bool update_strGoProSession5_Wifi3(QString strGoProSession5_Wifi3);
    bool update_strGoProSession5_Wifi4(QString strGoProSession5_Wifi4);
    // In the first pass retranslate() calls this with a null string, because the Hero5 text it
    // copies is assigned later. The signal connected right after that call brings the real text,
    // so the slot must accept an empty value without complaint.
    bool update_strGoProSession5_Wifi5(QString strGoProSession5_Wifi5);
    bool update_strGoProHero4_Wifi1(QString strGoProHero4_Wifi1);
    bool update_strGoProHero4_Wifi2(QString strGoProHero4_Wifi2);
    bool update_strGoProHero4_Wifi3(QString strGoProHero4_Wifi3);
    bool update_strGoProHero4_Wifi4(QString strGoProHero4_Wifi4);
    // Receives the Session4 ending. The order in retranslate() is the favourable one here: the
    // source is assigned before the copy, so the first call already carries the text in the
    // current language.
    bool update_strGoProHero4_Wifi5(QString strGoProHero4_Wifi5);
    bool update_strGoProHero5_Wifi1(QString strGoProHero5_Wifi1);
    bool update_strGoProHero5_Wifi2(QString strGoProHero5_Wifi2);
    bool update_strGoProHero5_Wifi3(QString strGoProHero5_Wifi3);
    bool update_strGoProHero5_Wifi4(QString strGoProHero5_Wifi4);
    // Calling this affects four guides and not one, as the change signal leads to the slots for
    // Session5, Hero7 and Fusion. The connections exist from construction on, because the
    // constructor runs retranslate().
    bool update_strGoProHero5_Wifi5(QString strGoProHero5_Wifi5);
    bool update_strGoProHero7_Wifi1(QString strGoProHero7_Wifi1);
    bool update_strGoProHero7_Wifi2(QString strGoProHero7_Wifi2);
    bool update_strGoProHero7_Wifi3(QString strGoProHero7_Wifi3);
    bool update_strGoProHero7_Wifi4(QString strGoProHero7_Wifi4);
    bool update_strGoProHero7_Wifi5(QString strGoProHero7_Wifi5);
    bool update_strGoProHero7_Wifi6(QString strGoProHero7_Wifi6);
    // Called after strGoProHero5_Wifi5 has been assigned, so the direct copy is up to date. Moving
    // the Hero7 block above the Hero5 block would make it depend on the signal, as Session5 step 5
    // does.
    bool update_strGoProHero7_Wifi7(QString strGoProHero7_Wifi7);
    bool update_strGoProFusion_Wifi1(QString strGoProFusion_Wifi1);
    bool update_strGoProFusion_Wifi2(QString strGoProFusion_Wifi2);
    bool update_strGoProFusion_Wifi3(QString strGoProFusion_Wifi3);
    // The last of the six copied steps. Its connection, like the other five, uses a pointer to
    // this member function, so a changed parameter type is noticed at compile time.
    bool update_strGoProFusion_Wifi4(QString strGoProFusion_Wifi4);
    bool update_strDesktopManualWifiGeneralInstruction(QString strDesktopManualWifiGeneralInstruction);
    bool update_strAndroidManualWifiGeneralInstruction1(QString strAndroidManualWifiGeneralInstruction1);
    bool update_strIOSManualWifiGeneralInstruction1(QString strIOSManualWifiGeneralInstruction1);
    bool update_strIOSManualWifiGeneralInstruction2(QString strIOSManualWifiGeneralInstruction2);
    bool update_strUseWifiPasswordFromLastStep(QString strUseWifiPasswordFromLastStep);
    bool update_strPressNextButton(QString strPressNextButton);
    bool update_strEnableAutomaticWifi(QString strEnableAutomaticWifi);
    bool update_strGoProWifiEnterScreenInfo(QString strGoProWifiEnterScreenInfo);
    bool update_strWifiName(QString strWifiName);
    bool update_strWifiPassword(QString strWifiPassword);
    // Expects the finished sentence with the password in it, not the template. A text passed in
    // directly is lost when fillHero4PasswordInfo() next builds the sentence, which happens on a
    // new default password and on a language change.
    bool update_strHero4PasswordInfo(QString strHero4PasswordInfo);
    bool update_strTestWifi(QString strTestWifi);
    bool update_strHero4Pin(QString strHero4Pin);
    bool update_strPairCamera(QString strPairCamera);
    bool update_strWifiPairingScreenInfo(QString strWifiPairingScreenInfo);
    bool update_strManualWifiConnect(QString strManualWifiConnect);
    bool update_strCameraName(QString strCameraName);
    bool update_strCameraNameInfo(QString strCameraNameInfo);
    bool update_strSetName(QString strSetName);
    // Pass the text with %1 kept. If a caller stored a finished message here, later uses of arg()
    // would find nothing to replace and would keep showing the first network's name.
    bool update_strConnectingToWifiNetwork(QString strConnectingToWifiNetwork);
    bool update_strRefresh(QString strRefresh);
    bool update_strLookingForWifiNetworks(QString strLookingForWifiNetworks);
    bool update_strPairingWifiError(QString strPairingWifiError);
    bool update_strSettings(QString strSettings);
    bool update_strStreamingServer(QString strStreamingServer);
    bool update_strStreamingServerInfo(QString strStreamingServerInfo);
    bool update_strExposureSeries(QString strExposureSeries);
    bool update_strHDR(QString strHDR);
    bool update_strNew(QString strNew);
    bool update_strLoad(QString strLoad);
    bool update_strAdd(QString strAdd);
    bool update_strDeletePresetWarning(QString strDeletePresetWarning);
    bool update_strName(QString strName);
    bool update_strSaveAs(QString strSaveAs);
    bool update_strSelectAPreset(QString strSelectAPreset);
    bool update_strRepeatWhenFinished(QString strRepeatWhenFinished);
    bool update_strExposureCompensation(QString strExposureCompensation);
    bool update_strShutterTime(QString strShutterTime);
    bool update_strWhiteBalance(QString strWhiteBalance);
    bool update_strNightMode(QString strNightMode);
    bool update_strISOMin(QString strISOMin);
    bool update_strISOMax(QString strISOMax);
    bool update_strOn(QString strOn);
    bool update_strOff(QString strOff);
    bool update_strDelay(QString strDelay);
    bool update_strDelayBetweenShots(QString strDelayBetweenShots);
    bool update_strAuto(QString strAuto);
    // The template must retain both %1 and %2. A translation that drops one makes arg() fill the
    // remaining one with the first value, so the count shown would be wrong.
    bool update_strCapturingImageXofY(QString strCapturingImageXofY);
    bool update_strModules(QString strModules);
    bool update_strStopScriptOnError(QString strStopScriptOnError);
    bool update_strErrorLoadingFile(QString strErrorLoadingFile);
    bool update_strCameraMode(QString strCameraMode);
    bool update_strProgressMessage(QString strProgressMessage);
    bool update_strUniqueId(QString strUniqueId);
    bool update_strGotoUniqueId(QString strGotoUniqueId);
    bool update_strToggleRecording(QString strToggleRecording);
    bool update_strAction(QString strAction);
    bool update_strMaxIterations(QString strMaxIterations);
    bool update_strWaitInterval(QString strWaitInterval);
    bool update_strWaitUntilTime(QString strWaitUntilTime);
    bool update_strSpecificDate(QString strSpecificDate);
    bool update_strSpecificTime(QString strSpecificTime);
    bool update_strWaitForWeekday(QString strWaitForWeekday);
    bool update_strWeekday(QString strWeekday);
    bool update_strTargetTimeError(QString strTargetTimeError);
    bool update_strDate(QString strDate);
    bool update_strTime(QString strTime);
    bool update_strWaitForWeekdayInfo(QString strWaitForWeekdayInfo);
    bool update_strWaitForTimeInfo(QString strWaitForTimeInfo);
    bool update_strWaitIntervalInfo(QString strWaitIntervalInfo);
    bool update_strChangeCameraModeInfo(QString strChangeCameraModeInfo);
    bool update_strGotoUniqueIdInfo(QString strGotoUniqueIdInfo);
    bool update_strToggleRecordingInfo(QString strToggleRecordingInfo);
    bool update_strToggleLiveStream(QString strToggleLiveStream);
    bool update_strToggleLiveStreamInfo(QString strToggleLiveStreamInfo);
    bool update_strCustomCameraCommand(QString strCustomCameraCommand);
    bool update_strCustomCameraCommandInfo(QString strCustomCameraCommandInfo);
    // Does not touch strExternalCommand. The two texts are alike because retranslate() looks up
    // the same source for both, and setting one of them here separates them until the next pass.
    bool update_strCustomExternalCommand(QString strCustomExternalCommand);
    bool update_strCustomExternalCommandInfo(QString strCustomExternalCommandInfo);
    bool update_strCaptureDownloadDelete(QString strCaptureDownloadDelete);
    bool update_strCaptureDownloadDeleteInfo(QString strCaptureDownloadDeleteInfo);
    bool update_strDownloadAllNewMedia(QString strDownloadAllNewMedia);
    bool update_strDownloadAllNewMediaInfo(QString strDownloadAllNewMediaInfo);
    bool update_strCameraCommand(QString strCameraCommand);
    bool update_strStopCapturingAfter(QString strStopCapturingAfter);
    bool update_strExternalCommand(QString strExternalCommand);
    bool update_strWaitUntilFinished(QString strWaitUntilFinished);
    bool update_strDeleteAfterDownload(QString strDeleteAfterDownload);
    bool update_strSeconds(QString strSeconds);
    bool update_strParameters(QString strParameters);
    // The slots are what retranslate() uses for all its assignments; it reads some fields directly
    // but writes none directly. Following that rule keeps storing and announcing a text in one
    // place.
    bool update_strFileWrittenToDocumentDirectory(QString strFileWrittenToDocumentDirectory);

private:
    // The strings start out null and are filled when the constructor body calls retranslate().
    // Getters called on a finished object therefore return texts, while code that runs earlier,
    // such as a base class constructor, can't rely on them.
    QString m_strAddCamera;
    QString m_strNext;
    QString m_strBack;
    QString m_strCancel;
    QString m_strHelp;
    QString m_strCameraModelHeadline;
    QString m_strCameraModelSubHeadline;
    QString m_strConnectToCamera;
    // Read directly by retranslate() right after the Session4 steps have been assigned, to give
    // Session5 step 1 its text. The read depends on that order, so the two blocks should not be
    // swapped.
    QString m_strGoProSession4_Wifi1;
    QString m_strGoProSession4_Wifi2;
    // The source for Session5 step 3, read in the same way as step 1 above.
    QString m_strGoProSession4_Wifi3;
    // Read for Hero4 step 5, in a block that follows the Session4 and Session5 ones. It must hold
    // the current language by then.
    QString m_strGoProSession4_Wifi4;
    // A full string of its own and not a reference to the Session4 field. QString shares the
    // characters between the two, so the copy costs little, but it goes stale unless the source's
    // change reaches it.
    QString m_strGoProSession5_Wifi1;
    QString m_strGoProSession5_Wifi2;
    QString m_strGoProSession5_Wifi3;
    QString m_strGoProSession5_Wifi4;
    // Passes through two states in a language change: first it is given the old Hero5 text, then
    // the new one when the Hero5 change signal arrives. A binding may briefly see the old text
    // again, and the final value is right as long as the connection exists.
    QString m_strGoProSession5_Wifi5;
    QString m_strGoProHero4_Wifi1;
    QString m_strGoProHero4_Wifi2;
    QString m_strGoProHero4_Wifi3;
    QString m_strGoProHero4_Wifi4;
    // Has the same content as m_strGoProSession4_Wifi4 after a completed pass.
    QString m_strGoProHero4_Wifi5;
    QString m_strGoProHero5_Wifi1;
    QString m_strGoProHero5_Wifi2;
    QString m_strGoProHero5_Wifi3;
    QString m_strGoProHero5_Wifi4;
    // Read three times in one pass of retranslate(): once before it is assigned, for Session5, and
    // twice after, for Hero7 and Fusion. Going from English to German, the first read still gives
    // English and the other two give German, so Session5 needs the signal to catch up.
    QString m_strGoProHero5_Wifi5;
    QString m_strGoProHero7_Wifi1;
    QString m_strGoProHero7_Wifi2;
    QString m_strGoProHero7_Wifi3;
    QString m_strGoProHero7_Wifi4;
    QString m_strGoProHero7_Wifi5;
    QString m_strGoProHero7_Wifi6;
    // Filled by a read that comes after the assignment of m_strGoProHero5_Wifi5, so it does not
    // pass through the old text as the Session5 copy does.
    QString m_strGoProHero7_Wifi7;
    QString m_strGoProFusion_Wifi1;
    QString m_strGoProFusion_Wifi2;
    QString m_strGoProFusion_Wifi3;
    // Completes the group of copied fields. When looking for the origin of a wrong text here,
    // check the Hero5 ending in retranslate(), as there is no literal for this step.
    QString m_strGoProFusion_Wifi4;
    QString m_strDesktopManualWifiGeneralInstruction;
    QString m_strAndroidManualWifiGeneralInstruction1;
    QString m_strIOSManualWifiGeneralInstruction1;
    QString m_strIOSManualWifiGeneralInstruction2;
    QString m_strUseWifiPasswordFromLastStep;
    QString m_strPressNextButton;
    QString m_strEnableAutomaticWifi;
    QString m_strGoProWifiEnterScreenInfo;
    QString m_strWifiName;
    QString m_strWifiPassword;
    // Derived from the translated template and the stored default password, so it can't be
    // translated again from its own content. The password is kept separately for that reason.
    QString m_strHero4PasswordInfo;
    QString m_strTestWifi;
    QString m_strHero4Pin;
    QString m_strPairCamera;
    QString m_strWifiPairingScreenInfo;
    QString m_strManualWifiConnect;
    QString m_strCameraName;
    QString m_strCameraNameInfo;
    QString m_strSetName;
    // Holds the unfilled template between uses, so the same string serves any number of networks.
    // arg() returns a new string and leaves this one as it is.
    QString m_strConnectingToWifiNetwork;
    QString m_strRefresh;
    QString m_strLookingForWifiNetworks;
    QString m_strPairingWifiError;
    QString m_strSettings;
    QString m_strStreamingServer;
    QString m_strStreamingServerInfo;
    QString m_strExposureSeries;
    QString m_strHDR;
    QString m_strNew;
    QString m_strLoad;
    QString m_strAdd;
    QString m_strDeletePresetWarning;
    QString m_strName;
    QString m_strSaveAs;
    QString m_strSelectAPreset;
    QString m_strRepeatWhenFinished;
    QString m_strExposureCompensation;
    QString m_strShutterTime;
    QString m_strWhiteBalance;
    QString m_strNightMode;
    QString m_strISOMin;
    QString m_strISOMax;
    QString m_strOn;
    QString m_strOff;
    QString m_strDelay;
    QString m_strDelayBetweenShots;
    QString m_strAuto;
    // Kept with its placeholders open for the same reason as the connecting message, as the image
    // number changes during a series while the template does not.
    QString m_strCapturingImageXofY;
    QString m_strModules;
    QString m_strStopScriptOnError;
    QString m_strErrorLoadingFile;
    QString m_strCameraMode;
    QString m_strProgressMessage;
    QString m_strUniqueId;
    QString m_strGotoUniqueId;
    QString m_strToggleRecording;
    QString m_strAction;
    QString m_strMaxIterations;
    QString m_strWaitInterval;
    QString m_strWaitUntilTime;
    QString m_strSpecificDate;
    QString m_strSpecificTime;
    QString m_strWaitForWeekday;
    QString m_strWeekday;
    QString m_strTargetTimeError;
    QString m_strDate;
    QString m_strTime;
    QString m_strWaitForWeekdayInfo;
    QString m_strWaitForTimeInfo;
    QString m_strWaitIntervalInfo;
    QString m_strChangeCameraModeInfo;
    // Documents the meaning of 0 for the user, but no number is stored here; the limit itself
    // belongs to the script module.
    QString m_strGotoUniqueIdInfo;
    QString m_strToggleRecordingInfo;
    QString m_strToggleLiveStream;
    QString m_strToggleLiveStreamInfo;
    QString m_strCustomCameraCommand;
    QString m_strCustomCameraCommandInfo;
    QString m_strCustomExternalCommand;
    QString m_strCustomExternalCommandInfo;
    QString m_strCaptureDownloadDelete;
    QString m_strCaptureDownloadDeleteInfo;
    QString m_strDownloadAllNewMedia;
    QString m_strDownloadAllNewMediaInfo;
    QString m_strCameraCommand;
    QString m_strStopCapturingAfter;
    // Holds the same text as m_strCustomExternalCommand after a pass of retranslate(), through a
    // second lookup and not through a copy, so no connection links the two.
    QString m_strExternalCommand;
    QString m_strWaitUntilFinished;
    QString m_strDeleteAfterDownload;
    QString m_strSeconds;
    QString m_strParameters;
    // Assigned last in retranslate(). A slot that reacts to an earlier change signal and reads
    // this field or others further down the list can still get the previous language, so code that
    // combines several texts should do so after retranslate() has returned.
    QString m_strFileWrittenToDocumentDirectory;
};
