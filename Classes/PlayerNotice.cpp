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

std::deque<SettingsStore::Notice>& pending() {
  static std::deque<SettingsStore::Notice> notices;
  return notices;
}

PlayerNoticeHost* runningHost() {
  engine::Scene* scene = engine::Director::shared().getRunningScene();
  if (!scene) return nullptr;
  for (engine::Node* child : scene->getChildren())
    if (auto* host = dynamic_cast<PlayerNoticeHost*>(child)) return host;
  return nullptr;
}

const char kTimerKey[] = "PlayerNotice";
int g_timerTarget;

// The retry timer runs only while a notice waits.
void setRetrying(bool on) {
  engine::Scheduler* scheduler = engine::Director::shared().getScheduler();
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
  check();
}

void PlayerNotice::collect() {
  for (SettingsStore::Notice notice : SettingsStore::shared().takeNotices()) pending().push_back(notice);
  setRetrying(!pending().empty());
}

void PlayerNotice::check() {
  collect();
  if (pending().empty()) return;
  PlayerNoticeHost* host = runningHost();
  if (!host || !host->canShowPlayerNotice()) return;
  SettingsStore::Notice notice = pending().front();
  pending().pop_front();
  setRetrying(!pending().empty());
  engine::logInfo("PlayerNotice: telling the player about the saved values (%d)", static_cast<int>(notice));
  host->showPlayerNotice(textFor(notice, engine::Application::isChinese()));
}

size_t PlayerNotice::pendingCount() {
  return pending().size();
}

std::string PlayerNotice::textFor(SettingsStore::Notice notice, bool zh) {
  switch (notice) {
    case SettingsStore::Notice::kRestoredFromCopy:
      return zh ? "存档文件已损坏，已从备份恢复。最近几步的进度可能丢失。"
                : "Your saved game was damaged and has been restored from a copy. Your last few moves may be lost.";
    case SettingsStore::Notice::kResetToDefaults:
      return zh ? "存档文件已损坏，无法恢复。游戏将重新开始。"
                : "Your saved game was damaged and could not be restored. The game starts afresh.";
    case SettingsStore::Notice::kSaveFailed:
      return zh ? "无法保存游戏进度。游戏会继续尝试，请检查设备的存储空间。"
                : "Your progress could not be saved. The game will try again; please free some space.";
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
  return std::string();
}
