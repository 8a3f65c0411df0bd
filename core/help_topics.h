// The module's help file and its topic pages, one per property page. A help page is the help file's
// full path followed by the topic; the topics are pages inside the compiled help file.
#pragma once

#include <string>

// In the folder one level above the module's own folder.
inline const std::string kHelpFile = "Help\\axivane.chm";
// In the driver software's documentation folder (appended to it).
inline const std::string kCRefHelpFile = "\\AxivaneCRefHelp.chm";

inline const std::string kTopicMotionAndOmbrio = "::/Motion_and_Ombrio.html";
inline const std::string kTopicFirmware = "::/eMLfirmwareTab.html";
inline const std::string kTopicGeneral = "::/eMLgeneralTab.html";
inline const std::string kTopicGeneralLU = "::/eMLgeneralTabLU.html";
inline const std::string kTopicStatus = "::/eMLstatusTab.html";
inline const std::string kTopicCanSettings = "::/eMotionCanSettings.html";
inline const std::string kTopicMemoryManager = "::/eDRLonboardMemoryManagerTab.html";
inline const std::string kTopicCurrentSettings = "::/eISLcurrentSettingsTab.html";
inline const std::string kTopicInitializationPreferences = "::/eISLinitializationPreferencesTab.html";
inline const std::string kTopicVectorSpaces = "::/eMotion_Default0187VectorSpacesTab.html";
inline const std::string kTopicSettingsCenter = "::/eSSLcenterTab.html";
inline const std::string kTopicAxisConfiguration = "::/eAxisConfigurationTab.html";
inline const std::string kTopicSinusoidalCommutation = "::/eAxisConfigurationSinusoidalCommutationTab.html";
inline const std::string kTopicStepperSettings = "::/eAxisConfigurationStepperSettingsTab.html";
inline const std::string kTopicMotionIO = "::/eASLmotionIOTab.html";
inline const std::string kTopicBreakpointAndTrigger = "::/eASLbreakpointAndTriggerTab.html";
inline const std::string kTopicControlLoop = "::/eASLcontrolLoopTab.html";
inline const std::string kTopicMiscellaneous = "::/eASLmiscellaneousTab.html";
inline const std::string kTopicStaticFriction = "::/eASLstaticFrictionTab.html";
inline const std::string kTopicTrajectorySettings = "::/eTSLtrajectorySettingsTab.html";
inline const std::string kTopicMoveConstraints = "::/eTSLmoveConstraintsTab.html";
inline const std::string kTopicFindCenter = "::/eFRSLcenterTab.html";
inline const std::string kTopicFindForwardLimit = "::/eFRSLforwardLimitTab.html";
inline const std::string kTopicFindHome = "::/eFRSLhomeTab.html";
inline const std::string kTopicFindIndex = "::/eFRSLindexTab.html";
inline const std::string kTopicFindReverseLimit = "::/eFRSLreverseLimitTab.html";
inline const std::string kTopicFindSequence = "::/eFRSLsequenceTab.html";
inline const std::string kTopicDigitalIOSettings = "::/eDigitalIOSettingsTab.html";
inline const std::string kTopicGearingSettings = "::/eGearingSettingsTab.html";
inline const std::string kTopicADCSettings = "::/eADCSettingsTab.html";
inline const std::string kTopicEncoderSettings = "::/eEncoderSettingsTab.html";
inline const std::string kTopicPWMSettings = "::/ePWMSettingsTab.html";
