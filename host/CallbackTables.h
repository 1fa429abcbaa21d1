// The host API's two callback tables filled from a type's static functions, one of the same name for each
// entry (Calls::setupThirdSdk for setup_third_sdk, ...), so that an adapter writes its calls and the entry
// list is written once, here, beside the C tables it fills.
#pragma once
#include "fizzlet/fizzlet.h"

template <typename Calls>
fizzlet_host_callbacks hostCallbackTable(void* user = nullptr) {
  fizzlet_host_callbacks t{};
  t.user = user;
  t.setup_third_sdk = Calls::setupThirdSdk;
  t.show_interstitial_ad = Calls::showInterstitialAd;
  t.open_rate_url = Calls::openRateUrl;
  t.mail_support = Calls::mailSupport;
  t.game_exit = Calls::gameExit;
  t.show_free_fish_wall = Calls::showFreeFishWall;
  t.get_channel = Calls::getChannel;
  t.get_app_version = Calls::getAppVersion;
  t.show_alert = Calls::showAlert;
  t.purchase_product = Calls::purchaseProduct;
  t.request_localized_price = Calls::requestLocalizedPrice;
  t.open_url = Calls::openUrl;
  t.open_app_store = Calls::openAppStore;
  t.is_installed_app = Calls::isInstalledApp;
  t.get_ad_kit_folder = Calls::getAdKitFolder;
  t.show_more_games = Calls::showMoreGames;
  t.page_view = Calls::pageView;
  t.event = Calls::event;
  t.event_attributes = Calls::eventAttributes;
  t.timed_event = Calls::timedEvent;
  t.event_duration = Calls::eventDuration;
  t.update_online_config = Calls::updateOnlineConfig;
  t.get_config_param = Calls::getConfigParam;
  return t;
}

template <typename Calls>
fizzlet_audio_callbacks audioCallbackTable(void* user = nullptr) {
  fizzlet_audio_callbacks t{};
  t.user = user;
  t.preload_effect = Calls::preloadEffect;
  t.unload_effect = Calls::unloadEffect;
  t.play_effect = Calls::playEffect;
  t.stop_effect = Calls::stopEffect;
  t.pause_all_effects = Calls::pauseAllEffects;
  t.resume_all_effects = Calls::resumeAllEffects;
  t.stop_all_effects = Calls::stopAllEffects;
  t.preload_music = Calls::preloadMusic;
  t.play_music = Calls::playMusic;
  t.stop_music = Calls::stopMusic;
  t.pause_music = Calls::pauseMusic;
  t.resume_music = Calls::resumeMusic;
  t.set_music_volume = Calls::setMusicVolume;
  t.set_effects_volume = Calls::setEffectsVolume;
  return t;
}
