/*
 * Drives one ReplayViewer through its screens, with the log member holding either the copy waiting
 * to be saved or the recording being watched. On the save path, BeginReplaySave fills the log and
 * SaveReplay writes it out. On the watch path, OpenReplay swaps in a log read from disk and a new
 * session, then hands over to SeekReplay, which derives the board, the effects and the end of
 * playback from the shown time. SeekReplay therefore needs the log, the tick range and the session
 * in place first.
 */
#include "ui/state/replay_viewer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

namespace velmora {

namespace {

const char* DifficultyName(int difficulty) {
  switch (difficulty) {
    case 0: return "Easy";
    case 1: return "Medium";
    case 2: return "Hard";
    case 3: return "Very Hard";
    default: return nullptr;
  }
}

std::string ProposedReplayName(const GameSession& session, const OnlineSession& online) {
  if (session.campaign) {
    return "Universe " + std::to_string(session.campaignUniverse) + " / Level " +
           std::to_string(session.campaignLevel);
  }
  return IsInOnlineMatch(online) ? "Online" : "Custom Game";
}

// The header of the file as it is now; its ticks and mode must be those of
// the recording just read from it, or the file changed in between.
bool ReadMatchingHeader(const std::filesystem::path& path, const ReplayLog& log,
                        ReplayInfo& info) {
  // The log must hold at least one snapshot, since front() and back() are undefined on an empty
  // one; OpenReplay tests that before calling.
  std::ifstream in(path, std::ios::binary);
  if (!in || !ReadReplayHeader(in, info)) return false;
  return info.turnBased == log.turnBased && info.firstTick == log.snapshots.front().tick &&
         info.lastTick == log.snapshots.back().tick;
}

// Clamped to the recorded range, the upper end tested first; a time that is
// not a number shows the first board.
double ClampReplayTime(const ReplayViewer& viewer, double t) {
  const double first = static_cast<double>(viewer.firstTick);
  const double last = static_cast<double>(viewer.lastTick);
  if (t > last) return last;
  // NaN fails both comparisons, so without isnan it would reach the integer cast in SeekReplay,
  // which is undefined for it.
  if (t < first || std::isnan(t)) return first;
  return t;
}

// The landings of the recording still on screen at the shown time, the
// newest kMaxShownLandings of them, in arrival order; the impacts are in
// arrival order.
void RebuildReplayEffects(const ReplayLog& log, double time, std::vector<ArrivalEffect>& effects) {
  effects.clear();
  const double oldest = time - kReplayEffectWindowTicks;
  // Both binary searches rely on the arrival order. At time 100.5 the oldest tick allowed is 72.5,
  // so ticks 73 to 100 remain.
  const auto first = std::partition_point(log.impacts.begin(), log.impacts.end(), [&](const Impact& i) {
    return static_cast<double>(i.arriveTick) < oldest;
  });
  const auto end = std::partition_point(first, log.impacts.end(), [&](const Impact& i) {
    return static_cast<double>(i.arriveTick) <= time;
  });
  // Walking back from the newest makes the cap drop the oldest landings. Ages are in seconds: tick
  // 95 seen at 100.5 is 0.55 s old. Expired landings do not count towards the cap.
  for (auto impact = end; impact != first && effects.size() < kMaxShownLandings;) {
    --impact;
    ArrivalEffect effect{*impact, static_cast<float>((time - static_cast<double>(impact->arriveTick)) / 10.0)};
    if (effect.age < GetEffectLifetime(effect)) effects.push_back(effect);
  }
  std::reverse(effects.begin(), effects.end());
}

void FailWatchedReplay(ReplayViewer& viewer) {
  CloseWatchedReplay(viewer);
  viewer.message = kReplayOpenFailedText;
}

}  // namespace

ReplayViewer ConstructReplayViewer() { return ReplayViewer{}; }

void DestroyReplayViewer(ReplayViewer& viewer) {
  viewer.session.reset();
  viewer.log = ReplayLog{};
  viewer.mapName.clear();
  viewer.name.clear();
  viewer.path.clear();
  viewer.message.clear();
  viewer.nameInput.clear();
  viewer.replays.clear();
}

void ResetReplayViewer(ReplayViewer& viewer) { viewer = ConstructReplayViewer(); }

void BeginReplaySave(ReplayViewer& viewer, const GameSession& session,
                     const OnlineSession& online) {
  ResetReplayViewer(viewer);
  viewer.screen = kReplayScreenNameDialog;
  viewer.mapName = ProposedReplayName(session, online);
  // Taken before the difficulty is appended: a custom game on Hard proposes "Custom Game" but
  // records "Custom Game / Hard".
  viewer.nameInput = viewer.mapName;
  if (!IsInOnlineMatch(online)) {
    if (const char* difficulty = DifficultyName(session.match.difficulty)) {
      viewer.mapName += " / ";
      viewer.mapName += difficulty;
    }
  }
  viewer.victory = session.match.winner == 1 && session.match.gameOver;
  viewer.onlineRound = online.round;
  // A copy, so a rematch that records into the session cannot change what is saved.
  viewer.log = session.replayLog;
}

void SaveReplay(ReplayViewer& viewer, GameSession& session, const OnlineSession& online) {
  if (!IsValidReplayName(viewer.nameInput)) return;
  if (!WriteReplayFile(viewer.log, ReplaysFolder(), viewer.nameInput, viewer.mapName,
                       viewer.victory)) {
    viewer.message = kReplaySaveFailedText;
    return;
  }
  // A rematch that began while the dialog was open has a recording of its own.
  if (online.round == viewer.onlineRound) session.replaySaved = true;
  ResetReplayViewer(viewer);
}

void LoadReplayList(ReplayViewer& viewer) {
  ResetReplayViewer(viewer);
  viewer.screen = kReplayScreenList;
  // An empty optional means the listing failed; an empty vector just means no replays and shows no
  // message.
  std::optional<std::vector<ReplayInfo>> replays = ListReplayFiles(ReplaysFolder());
  if (replays) {
    viewer.replays = std::move(*replays);
  } else {
    viewer.message = kReplayListFailedText;
  }
}

void OpenReplay(ReplayViewer& viewer, const ReplayInfo& entry) {
  const std::filesystem::path path = entry.path;  // the entry may live in viewer.replays
  std::optional<ReplayLog> log = ReadReplayFile(path);
  ReplayInfo header;
  // The order matters: the header check dereferences the log and reads its first and last
  // snapshots. Until all three pass, only the message changes.
  if (!log || log->snapshots.empty() || !ReadMatchingHeader(path, *log, header)) {
    viewer.message = kReplayOpenFailedText;
    return;
  }
  viewer.path = path;
  viewer.name = std::move(header.name);
  viewer.mapName = std::move(header.mapName);
  viewer.turnBased = header.turnBased;
  viewer.victory = header.victory;
  viewer.firstTick = header.firstTick;
  viewer.lastTick = header.lastTick;
  viewer.log = std::move(*log);
  viewer.session.reset();
  viewer.session = ConstructGameSession(viewer.turnBased, {}, 1);
  // An index left from the previous recording would refer to another log and another board.
  viewer.cachedSnapshot = -1;
  viewer.speed = 1;
  // Set before the seek, which clears it again when the first tick is also the last.
  viewer.playing = true;
  viewer.screen = kReplayScreenViewer;
  viewer.message.clear();
  // The camera needs the planets the seek rebuilds, and after a failed seek there is no session to
  // dereference.
  if (!SeekReplay(viewer, static_cast<double>(viewer.firstTick))) return;
  ResetBoardView(viewer.camera, viewer.session->match.planets);
  FitBoardView(viewer.camera);
}

bool SeekReplay(ReplayViewer& viewer, double t) {
  if (!viewer.session) return false;
  viewer.time = ClampReplayTime(viewer, t);
  GameSession& session = *viewer.session;
  bool rebuilt = false;
  try {
    rebuilt = SeekReplayState(viewer.log, static_cast<std::int64_t>(viewer.time), session.match,
                              viewer.cachedSnapshot);
  } catch (const std::exception&) {
    rebuilt = false;
  }
  if (!rebuilt) {
    // This destroys the object the session reference points to, so nothing may use it afterwards.
    FailWatchedReplay(viewer);
    return false;
  }
  // The board stands on a whole tick and the offset carries the rest: time 12.7 with the board at
  // tick 12 gives 0.7.
  session.timeOffset = viewer.time - static_cast<double>(session.match.tick);
  RebuildReplayEffects(viewer.log, viewer.time, session.effects);
  // Exact equality works because clamping returns this same value for any time past the end.
  // Seeking back does not resume playback.
  if (viewer.time == static_cast<double>(viewer.lastTick)) viewer.playing = false;
  return true;
}

void CloseWatchedReplay(ReplayViewer& viewer) {
  viewer.session.reset();
  viewer.log = ReplayLog{};
  viewer.cachedSnapshot = -1;
  viewer.playing = false;
  // OpenReplay does not reset the gesture fields, so a drag or pinch left here would carry over
  // into the next replay.
  viewer.dragging = false;
  viewer.pinchDistance = 0.0f;
  viewer.screen = kReplayScreenList;
}

}  // namespace velmora
