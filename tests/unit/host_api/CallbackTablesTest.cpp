// The callback tables filled from a type's static functions: every entry reaches the function of its own
// name (entries of one signature cannot be swapped unseen) with the table's user.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CallbackTables.h"

namespace {

// Which function was called, and with which user.
struct Heard {
  // Stays empty until a recording function runs, and no row expects an empty name, so an entry
  // that reaches none of them fails the name check.
  std::string name;
  // Starts null, so a pointer that was never passed on differs from the non-null user the tests
  // supply.
  void* user = nullptr;
};
// One global record, because the recording functions are static and the user pointer they receive
// is itself under test, so it cannot double as the place to write results. Each call overwrites
// the one before, so it must be read before the next entry is called.
Heard gHeard;

// Shared body of the recording functions below: it notes the caller's name and user, then returns
// a status so that the int callbacks have something to return. The tests do not look at that
// status.
int heard(void* user, const char* name) {
  gHeard.name = name;
  gHeard.user = user;
  return FIZZLET_HOST_DONE;
}

// Each function passes on its own __func__, the bare function name, so the recorded text follows
// the function that really ran. Many share a signature: openRateUrl and mailSupport are both
// int(void*), so exchanging them in the table would still compile, and only the recorded name
// tells them apart. Arguments other than the user are unnamed and ignored, which lets the rows
// below pass null for out-parameters.
struct NamedHostCalls {
  static int setupThirdSdk(void* u) { return heard(u, __func__); }
  static int showInterstitialAd(void* u, int*) { return heard(u, __func__); }
  static int openRateUrl(void* u) { return heard(u, __func__); }
  static int mailSupport(void* u) { return heard(u, __func__); }
  static int gameExit(void* u) { return heard(u, __func__); }
  static int showFreeFishWall(void* u) { return heard(u, __func__); }
  static int getChannel(void* u, int*) { return heard(u, __func__); }
  static int getAppVersion(void* u, const char**) { return heard(u, __func__); }
  static int showAlert(void* u, const char*, const char*, const char*) { return heard(u, __func__); }
  static int purchaseProduct(void* u, const char*) { return heard(u, __func__); }
  static int requestLocalizedPrice(void* u, const char* const*, int) { return heard(u, __func__); }
  static int openUrl(void* u, const char*) { return heard(u, __func__); }
  static int openAppStore(void* u, const char*) { return heard(u, __func__); }
  static int isInstalledApp(void* u, const char*, int*) { return heard(u, __func__); }
  static int getAdKitFolder(void* u, const char**) { return heard(u, __func__); }
  static int showMoreGames(void* u) { return heard(u, __func__); }
  static int pageView(void* u, const char*, int) { return heard(u, __func__); }
  static int event(void* u, const char*, const char*, int, int) { return heard(u, __func__); }
  static int eventAttributes(void* u, const char*, const char* const*, const char* const*, int) {
    return heard(u, __func__);
  }
  static int timedEvent(void* u, const char*, const char*, int) { return heard(u, __func__); }
  static int eventDuration(void* u, const char*, const char*, int) { return heard(u, __func__); }
  static int updateOnlineConfig(void* u) { return heard(u, __func__); }
  static int getConfigParam(void* u, const char*, const char**) { return heard(u, __func__); }
};

// Same scheme for the audio table. Most of these return nothing, so the status from heard is
// dropped.
struct NamedAudioCalls {
  static void preloadEffect(void* u, const char*) { heard(u, __func__); }
  static void unloadEffect(void* u, const char*) { heard(u, __func__); }
  // The cast only fits the status to the unsigned return type; it is not a meaningful effect id
  // here.
  static unsigned playEffect(void* u, const char*, int) { return unsigned(heard(u, __func__)); }
  static void stopEffect(void* u, unsigned) { heard(u, __func__); }
  static void pauseAllEffects(void* u) { heard(u, __func__); }
  static void resumeAllEffects(void* u) { heard(u, __func__); }
  static void stopAllEffects(void* u) { heard(u, __func__); }
  static void preloadMusic(void* u, const char*) { heard(u, __func__); }
  static void playMusic(void* u, const char*, int) { heard(u, __func__); }
  static void stopMusic(void* u) { heard(u, __func__); }
  static void pauseMusic(void* u) { heard(u, __func__); }
  static void resumeMusic(void* u) { heard(u, __func__); }
  static void setMusicVolume(void* u, float) { heard(u, __func__); }
  static void setEffectsVolume(void* u, float) { heard(u, __func__); }
};

// One row of a check: a function name and a call made through the table's field. Being a template
// on the table type, it serves both the host and the audio tables.
template <typename Table>
struct Entry {
  // Must be spelled exactly as the recording function, since it is compared with that function's
  // __func__.
  const char* function;
  // Passes the table's own user field rather than a pointer held by the test, so the check also
  // covers what the table was filled with.
  std::function<void(const Table&)> call;
};

// Pairs each function name with the field expected to lead to it; the fields use underscores, so
// the match is written out by hand. Only listed rows are exercised: a callback added to the table
// goes unchecked until it has a row here and a recording function above.
const Entry<fizzlet_host_callbacks> kHostEntries[] = {
    {"setupThirdSdk", [](const fizzlet_host_callbacks& t) { t.setup_third_sdk(t.user); }},
    {"showInterstitialAd", [](const fizzlet_host_callbacks& t) { t.show_interstitial_ad(t.user, nullptr); }},
    {"openRateUrl", [](const fizzlet_host_callbacks& t) { t.open_rate_url(t.user); }},
    {"mailSupport", [](const fizzlet_host_callbacks& t) { t.mail_support(t.user); }},
    {"gameExit", [](const fizzlet_host_callbacks& t) { t.game_exit(t.user); }},
    {"showFreeFishWall", [](const fizzlet_host_callbacks& t) { t.show_free_fish_wall(t.user); }},
    {"getChannel", [](const fizzlet_host_callbacks& t) { t.get_channel(t.user, nullptr); }},
    {"getAppVersion", [](const fizzlet_host_callbacks& t) { t.get_app_version(t.user, nullptr); }},
    {"showAlert", [](const fizzlet_host_callbacks& t) { t.show_alert(t.user, "", "", ""); }},
    {"purchaseProduct", [](const fizzlet_host_callbacks& t) { t.purchase_product(t.user, ""); }},
    {"requestLocalizedPrice", [](const fizzlet_host_callbacks& t) { t.request_localized_price(t.user, nullptr, 0); }},
    {"openUrl", [](const fizzlet_host_callbacks& t) { t.open_url(t.user, ""); }},
    {"openAppStore", [](const fizzlet_host_callbacks& t) { t.open_app_store(t.user, ""); }},
    {"isInstalledApp", [](const fizzlet_host_callbacks& t) { t.is_installed_app(t.user, "", nullptr); }},
    {"getAdKitFolder", [](const fizzlet_host_callbacks& t) { t.get_ad_kit_folder(t.user, nullptr); }},
    {"showMoreGames", [](const fizzlet_host_callbacks& t) { t.show_more_games(t.user); }},
    {"pageView", [](const fizzlet_host_callbacks& t) { t.page_view(t.user, "", 1); }},
    {"event", [](const fizzlet_host_callbacks& t) { t.event(t.user, "", nullptr, 0, 0); }},
    {"eventAttributes", [](const fizzlet_host_callbacks& t) { t.event_attributes(t.user, "", nullptr, nullptr, 0); }},
    {"timedEvent", [](const fizzlet_host_callbacks& t) { t.timed_event(t.user, "", nullptr, 1); }},
    {"eventDuration", [](const fizzlet_host_callbacks& t) { t.event_duration(t.user, "", nullptr, 5); }},
    {"updateOnlineConfig", [](const fizzlet_host_callbacks& t) { t.update_online_config(t.user); }},
    {"getConfigParam", [](const fizzlet_host_callbacks& t) { t.get_config_param(t.user, "", nullptr); }},
};

// The audio counterpart, under the same rule. The sample arguments, such as volume 0.5 or effect
// 1, only satisfy the signatures and are not checked.
const Entry<fizzlet_audio_callbacks> kAudioEntries[] = {
    {"preloadEffect", [](const fizzlet_audio_callbacks& t) { t.preload_effect(t.user, ""); }},
    {"unloadEffect", [](const fizzlet_audio_callbacks& t) { t.unload_effect(t.user, ""); }},
    {"playEffect", [](const fizzlet_audio_callbacks& t) { t.play_effect(t.user, "", 0); }},
    {"stopEffect", [](const fizzlet_audio_callbacks& t) { t.stop_effect(t.user, 1); }},
    {"pauseAllEffects", [](const fizzlet_audio_callbacks& t) { t.pause_all_effects(t.user); }},
    {"resumeAllEffects", [](const fizzlet_audio_callbacks& t) { t.resume_all_effects(t.user); }},
    {"stopAllEffects", [](const fizzlet_audio_callbacks& t) { t.stop_all_effects(t.user); }},
    {"preloadMusic", [](const fizzlet_audio_callbacks& t) { t.preload_music(t.user, ""); }},
    {"playMusic", [](const fizzlet_audio_callbacks& t) { t.play_music(t.user, "", 1); }},
    {"stopMusic", [](const fizzlet_audio_callbacks& t) { t.stop_music(t.user); }},
    {"pauseMusic", [](const fizzlet_audio_callbacks& t) { t.pause_music(t.user); }},
    {"resumeMusic", [](const fizzlet_audio_callbacks& t) { t.resume_music(t.user); }},
    {"setMusicVolume", [](const fizzlet_audio_callbacks& t) { t.set_music_volume(t.user, 0.5f); }},
    {"setEffectsVolume", [](const fizzlet_audio_callbacks& t) { t.set_effects_volume(t.user, 0.5f); }},
};

// Table is deduced from both the table and the rows, so pairing the audio table with the host rows
// does not compile. N comes from the array, so added rows are picked up without a count to update.
template <typename Table, size_t N>
void expectEachEntryReachesItsFunction(const Table& table, const Entry<Table> (&entries)[N], void* user) {
  for (const Entry<Table>& e : entries) {
    SCOPED_TRACE(e.function);
    // Clears the last entry's record; otherwise its user pointer, the same for all rows, would
    // still be there and satisfy the user check for an entry that called nothing.
    gHeard = Heard();
    e.call(table);
    // A std::string against a C string, so the text is compared and not the addresses. EXPECT lets
    // the remaining rows run after a mismatch, with the trace naming the row.
    EXPECT_EQ(gHeard.name, e.function);
    EXPECT_EQ(gHeard.user, user);
  }
}

}  // namespace

TEST(CallbackTables, EveryHostEntryReachesTheFunctionOfItsName) {
  // Only the address matters, as a distinct non-null pointer to recognise; the value is never
  // read.
  int user = 0;
  expectEachEntryReachesItsFunction(hostCallbackTable<NamedHostCalls>(&user), kHostEntries, &user);
  EXPECT_EQ(hostCallbackTable<NamedHostCalls>().user, nullptr) << "no user unless given";
}

TEST(CallbackTables, EveryAudioEntryReachesTheFunctionOfItsName) {
  int user = 0;
  expectEachEntryReachesItsFunction(audioCallbackTable<NamedAudioCalls>(&user), kAudioEntries, &user);
  EXPECT_EQ(audioCallbackTable<NamedAudioCalls>().user, nullptr) << "no user unless given";
}
