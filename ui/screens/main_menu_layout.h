#pragma once
// Where the main menu and the options panel put their buttons, and which of
// them show. The drawing and the press handler both read these.

#include <raylib.h>

#include "online/online_session.h"
#include "session/game_session.h"

namespace velmora {

// Main menu.
inline constexpr Rectangle kMenuCustomGameButton{315, 153, 330, 48};
inline constexpr Rectangle kMenuCampaignButton{315, 211, 330, 48};
inline constexpr Rectangle kMenuOnlineButton{315, 269, 330, 48};
inline constexpr Rectangle kMenuReplaysButton{315, 327, 330, 48};
inline constexpr Rectangle kMenuOptionsButton{265, 414, 102, 44};
inline constexpr Rectangle kMenuBackToGameButton{377, 414, 206, 44};
inline constexpr Rectangle kMenuExitButton{593, 414, 102, 44};
// The part of the logo picture shown, as fractions of its size, and where.
inline constexpr Rectangle kMenuLogoSourceFraction{0.0f, 0.14f, 0.7f, 0.675f};
inline constexpr Rectangle kMenuLogoArea{400, 0, 560, 540};
inline constexpr const char* kGameVersionText = "Version " VELMORA_VERSION;

inline bool IsBackToGameShown(const GameSession& session) { return session.inProgress; }

// The options panel.
inline constexpr Rectangle kOptionsPanel{244, 73, 472, 384};
inline constexpr Rectangle kOptionsSliderButton{279, 174, 195, 46};
inline constexpr Rectangle kOptionsPresetButtonsButton{486, 174, 195, 46};
inline constexpr Rectangle kOptionsBottomBarButton{279, 259, 195, 46};
inline constexpr Rectangle kOptionsFloatingButton{486, 259, 195, 46};
inline constexpr Rectangle kOptionsHidePathRow{279, 315, 402, 44};
inline constexpr Rectangle kOptionsHidePathBox{283, 325, 24, 24};
inline constexpr Rectangle kOptionsSaveMapButton{262, 388, 136, 46};
inline constexpr Rectangle kOptionsShareMapButton{412, 388, 136, 46};
inline constexpr Rectangle kOptionsDoneBesideMapButton{562, 388, 136, 46};
inline constexpr Rectangle kOptionsDoneAloneButton{390, 388, 180, 46};

inline constexpr const char* kSettingSaveFailedText = "Could not save this setting for next time.";

// The options panel offers "Save map" and "Share map" for the session's map:
// offline, while a match with a map definition is being played.
inline bool AreOptionsMapButtonsShown(const GameSession& session, const OnlineSession& online) {
  return online.page == kOnlineOffline && session.phase == kPhasePlaying && session.inProgress &&
         session.map.has_value();
}

inline Rectangle GetOptionsDoneButton(bool mapButtonsShown) {
  return mapButtonsShown ? kOptionsDoneBesideMapButton : kOptionsDoneAloneButton;
}

// The save button by the session's map-save state (0 not tried, 1 saved, 2 failed).
inline const char* GetSaveMapLabel(int mapSaveState) {
  if (mapSaveState == 1) return "Saved";
  if (mapSaveState == 2) return "Retry save";
  return "Save map";
}
inline bool IsSaveMapEnabled(int mapSaveState) { return mapSaveState != 1; }

}  // namespace velmora
