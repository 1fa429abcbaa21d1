// Collecting the settings store's notices and showing them, one at a time, over a scene that can take one.
#include "PlayerNotice.h"

#include <deque>

#include "PlayerNoticeHost.h"
#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "core/Application.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "nodes/Scene.h"
#include "services/NotificationCenter.h"

using engine::SettingsStore;

namespace {

// Notices move from the settings store into a first-in, first-out queue and leave it one per
// check, once a direct child of the running scene says it can take a dialog. A store notification
// posts a check to the main-thread queue, and a repeating timer retries while something still
// waits. Each entry pairs the notice with the save failure read at collection, so its text keeps
// that cause even if the dialog comes much later.
struct Waiting {
  SettingsStore::Notice notice;
  SettingsStore::SaveFailure cause;
};

// Returns a reference, so callers change the one queue; it has no lock, so they must share a
// thread.
std::deque<Waiting>& pending() {
  static std::deque<Waiting> notices;
  return notices;
}

std::string saveFailedText(SettingsStore::SaveFailure cause, bool zh) {
  switch (cause) {
    case SettingsStore::SaveFailure::kNoSpace:
      return zh ? "无法保存游戏进度：设备的存储空间已满。游戏会继续尝试，请清理一些空间。"
                : "Your progress could not be saved: the device is full. The game will try again; please free "
                  "some space.";
    case SettingsStore::SaveFailure::kNotAllowed:
      return zh ? "无法保存游戏进度：游戏没有写入存档文件夹的权限。游戏会继续尝试。"
                : "Your progress could not be saved: the game is not allowed to write to its save folder. The "
                  "game will try again.";
    case SettingsStore::SaveFailure::kFolderGone:
      return zh ? "无法保存游戏进度：存档文件夹已不存在（存储设备是否已被移除？）。游戏会继续尝试。"
                : "Your progress could not be saved: its save folder is gone (was a drive removed?). The game "
                  "will try again.";
    // Both take the general wording below, so a failed save without a specific cause still gets a
    // message.
    case SettingsStore::SaveFailure::kNone:
    case SettingsStore::SaveFailure::kOther:
      break;
  }
  return zh ? "无法保存游戏进度：写入存档时出错。游戏会继续尝试。"
            : "Your progress could not be saved: writing the save failed. The game will try again.";
}

// Looks only at the scene's direct children and takes the first host in their order; a host nested
// deeper is not found.
PlayerNoticeHost* runningHost() {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  if (!scene) return nullptr;
  for (engine::Node* child : scene->getChildren())
    if (auto* host = dynamic_cast<PlayerNoticeHost*>(child)) return host;
  return nullptr;
}

const char kTimerKey[] = "PlayerNotice";
// Only its address matters: with the key it identifies the timer, and the value is never read.
int g_timerTarget;

// The retry timer runs only while a notice waits.
void setRetrying(bool on) {
  engine::Scheduler* scheduler = engine::Director::shared().getScheduler();
  // Does nothing when the timer is already in the wanted state, so it can be called after every
  // queue change without scheduling twice.
  if (on == scheduler->isScheduled(&g_timerTarget, kTimerKey)) return;
  if (on)
    scheduler->schedule([](float) { PlayerNotice::check(); }, &g_timerTarget, kTimerKey, PlayerNotice::kCheckInterval,
                        false);
  else
    scheduler->unschedule(&g_timerTarget, kTimerKey);
}

engine::RefObject* observer() {
  static engine::RefObject* target = new engine::RefObject();  // lives as long as the process
  return target;
}

}  // namespace

void PlayerNotice::start() {
  engine::NotificationCenter::shared().addObserver(
      observer(),
      [](engine::RefObject*) {
        // At the next frame, not now: the store posts from inside whatever read or saved a value.
        engine::MainThreadQueue::shared().post([] { check(); });
      },
      SettingsStore::kNoticeNotification);
  // Picks up what the store gathered before the observer was added.
  check();
}

void PlayerNotice::collect() {
  SettingsStore& store = SettingsStore::shared();
  // The cause is stored with every kind of notice, but textFor uses it only for kSaveFailed.
  for (SettingsStore::Notice notice : store.takeNotices()) pending().push_back({notice, store.lastSaveFailure()});
  setRetrying(!pending().empty());
}

void PlayerNotice::check() {
  collect();
  if (pending().empty()) return;
  PlayerNoticeHost* host = runningHost();
  // The notice keeps its place at the front, and collect has already left the timer running for
  // the next try.
  if (!host || !host->canShowPlayerNotice()) return;
  // Copied because pop_front destroys the front element. Popping before showing also keeps a
  // nested check from showing the same notice again.
  const Waiting waiting = pending().front();
  pending().pop_front();
  // With two notices waiting, this check shows one and the timer stays on; a later check shows the
  // second, and the emptied queue stops the timer.
  setRetrying(!pending().empty());
  engine::logInfo("PlayerNotice: telling the player about the saved values (%d)", static_cast<int>(waiting.notice));
  host->showPlayerNotice(textFor(waiting.notice, engine::Application::isChinese(), waiting.cause));
}

// Does not collect first, so notices still held by the store are not counted.
size_t PlayerNotice::pendingCount() {
  return pending().size();
}

std::string PlayerNotice::textFor(SettingsStore::Notice notice, bool zh, SettingsStore::SaveFailure cause) {
  switch (notice) {
    case SettingsStore::Notice::kRestoredFromCopy:
      return zh ? "存档文件已损坏，已从备份恢复。最近几步的进度可能丢失。"
                : "Your saved game was damaged and has been restored from a copy. Your last few moves may be lost.";
    case SettingsStore::Notice::kResetToDefaults:
      return zh ? "存档文件已损坏，无法恢复。游戏将重新开始。"
                : "Your saved game was damaged and could not be restored. The game starts afresh.";
    case SettingsStore::Notice::kSaveFailed:
      return saveFailedText(cause, zh);
    case SettingsStore::Notice::kCopySetAside:
      return zh ? "存档的备份已损坏，已移到一旁并重新备份。你的游戏进度没有受到影响。"
                : "The backup of your saved game was damaged and has been put aside; a new backup was made. "
                  "Your progress is unharmed.";
    case SettingsStore::Notice::kUnreadable:
      return zh ? "无法打开存档：游戏没有读取它的权限。存档保持原样，本次游戏不会保存。"
                : "Your saved game cannot be opened: the game is not allowed to read it. It is left as it is, "
                  "and nothing will be saved this time.";
    case SettingsStore::Notice::kValueRestored:
      return zh ? "存档中的一项数据已损坏，已从备份恢复。"
                : "A value in your saved game was damaged and has been restored from its backup.";
    case SettingsStore::Notice::kValueReset:
      return zh ? "存档中的一项数据已损坏且无法恢复，已重置为初始值。"
                : "A value in your saved game was damaged and could not be restored; it starts again from its "
                  "first value.";
  }
  // Reached only by a value outside the cases above, since each of them returns.
  return std::string();
}
