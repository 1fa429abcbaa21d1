/* The one host API of the Fizzlet library, in plain C: what every host (an Android activity through the
 * JNI adapter, the browser page, the desktop player, a native host) calls, and the table of calls the
 * library makes back into its host.
 *
 * Rules that hold for every function below unless it says otherwise:
 * - Any thread may call it, at any time, in any order. A wrong use (before fizzlet_start, after
 *   fizzlet_stop, a second start with other values, a size that is not positive, a second thread that
 *   renders while one renders, ...) is refused with one log line (through the host's log callback once
 *   it is given, else stderr) and changes nothing; it never crashes, hangs or spins. When one function
 *   is misused again and again, the first ten refusals are logged and then one line saying that more
 *   are not.
 * - Texts are UTF-8 and may be null (taken as empty), empty, very long or not valid UTF-8: the library
 *   copies what it needs before the call returns and never keeps the host's pointer.
 * - Input and host answers are queued under a lock and run on the drawing thread at its next frame, in
 *   the order they were made. The drawing thread is the one that called fizzlet_surface_created last;
 *   the host's GL (ES 2.0) context is current on it while it calls fizzlet_surface_created and
 *   fizzlet_frame, and the host presents (swaps) the picture after a frame that drew one.
 * - The log callback may call any entry point: the library holds no lock while it runs. A line the
 *   library logs while the callback runs on that same thread goes to stderr instead (no endless loop).
 */
#ifndef FIZZLET_FIZZLET_H
#define FIZZLET_FIZZLET_H

#include <stddef.h>

#if defined(__GNUC__)
#define FIZZLET_API __attribute__((visibility("default")))
#else
#define FIZZLET_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Results of the calls that can be refused. */
#define FIZZLET_OK 0
#define FIZZLET_REFUSED (-1)

/* Log levels as the host's log callback receives them (android.util.Log's numbers). */
#define FIZZLET_LOG_DEBUG 3
#define FIZZLET_LOG_INFO 4
#define FIZZLET_LOG_WARNING 5
#define FIZZLET_LOG_ERROR 6

/* One log line, without a line end. `line` is valid during the call only. */
typedef void (*fizzlet_log_fn)(void* user, int level, const char* line);

/* Work was queued for the drawing thread: input, a host answer, what the library's own threads bring (an
 * HTTP answer, a sound device that opened, a notice of the settings store), or a resume. Called on the
 * thread that queued it, any thread, the drawing thread during a frame too. The host wakes its frame loop (posts an
 * event, signals a condition) and asks fizzlet_next_frame_delay again; it must not wait for anything, and calls into
 * the library from it get what they get on that thread at that time (a frame there is refused). */
typedef void (*fizzlet_wake_fn)(void* user);

/* ---- Sound: the "host" audio back end ----------------------------------------------------------------
 * With audio "host" the library plays no sound itself: every call of its audio engine goes to this table,
 * on the drawing thread. `path` is the sound file found in the content folder as an absolute path (e.g.
 * "/data/app/Resources/Sound/pop.ogg"), or the name as the game gave it when there is no such file; valid
 * during the call only. A null entry does nothing. The library keeps the volumes (clamped to 0..1, NaN as
 * 0) and whether music plays, so the host need not answer them. */
typedef struct fizzlet_audio_callbacks {
  void* user;
  void (*preload_effect)(void* user, const char* path);
  void (*unload_effect)(void* user, const char* path);
  /* Returns an id for stop_effect; 0 when nothing plays. */
  unsigned (*play_effect)(void* user, const char* path, int loop);
  void (*stop_effect)(void* user, unsigned id);
  void (*pause_all_effects)(void* user);
  void (*resume_all_effects)(void* user);
  void (*stop_all_effects)(void* user);
  void (*preload_music)(void* user, const char* path);
  void (*play_music)(void* user, const char* path, int loop);
  void (*stop_music)(void* user);
  void (*pause_music)(void* user);
  void (*resume_music)(void* user);
  void (*set_music_volume)(void* user, float volume);
  void (*set_effects_volume)(void* user, float volume);
} fizzlet_audio_callbacks;

/* ---- Calls out to the host ---------------------------------------------------------------------------
 * Every outward call the game makes (ads, store, links, alerts, the offer wall, analytics), on the drawing
 * thread during a frame. Each returns one of these; a null entry is FIZZLET_HOST_MISSING. On MISSING or
 * FAILED the game takes its default (false, 0, an empty text) and goes on.
 * Text answers: the host sets *text to a UTF-8 text that stays valid until it returns to the library's
 * next call of this table on the same thread (a static or thread-local buffer will do); null is empty. */
#define FIZZLET_HOST_DONE 0
#define FIZZLET_HOST_MISSING 1
#define FIZZLET_HOST_FAILED 2

typedef struct fizzlet_host_callbacks {
  void* user;
  /* The host's ad and billing kits, once at launch. */
  int (*setup_third_sdk)(void* user);
  /* *shown: whether an interstitial ad is shown now. */
  int (*show_interstitial_ad)(void* user, int* shown);
  int (*open_rate_url)(void* user);
  int (*mail_support)(void* user);
  /* The player left from the main menu; the host closes (the library has saved). */
  int (*game_exit)(void* user);
  int (*show_free_fish_wall)(void* user);
  /* *channel: the store channel number. */
  int (*get_channel)(void* user, int* channel);
  int (*get_app_version)(void* user, const char** text);
  int (*show_alert)(void* user, const char* title, const char* message, const char* button);
  /* The answer comes later through fizzlet_did_purchase_product / fizzlet_purchase_product_failed. */
  int (*purchase_product)(void* user, const char* product_id);
  int (*request_localized_price)(void* user, const char* const* product_ids, int count);
  int (*open_url)(void* user, const char* url);
  int (*open_app_store)(void* user, const char* app_id);
  int (*is_installed_app)(void* user, const char* app_id, int* installed);
  /* The folder where the cross-promotion kit keeps its files. */
  int (*get_ad_kit_folder)(void* user, const char** text);
  int (*show_more_games)(void* user);
  /* Analytics. `label` is null when the event has none; `count` counts only when has_count is 1. */
  int (*page_view)(void* user, const char* page, int begin);
  int (*event)(void* user, const char* event_id, const char* label, int has_count, int count);
  int (*event_attributes)(void* user, const char* event_id, const char* const* keys, const char* const* values,
                          int count);
  int (*timed_event)(void* user, const char* event_id, const char* label, int begin);
  int (*event_duration)(void* user, const char* event_id, const char* label, int milliseconds);
  int (*update_online_config)(void* user);
  int (*get_config_param)(void* user, const char* key, const char** text);
} fizzlet_host_callbacks;

/* ---- Start and stop ---------------------------------------------------------------------------------- */

typedef struct fizzlet_start_info {
  /* sizeof(fizzlet_start_info): lets the struct grow; a smaller size is refused. */
  size_t struct_size;
  /* The folder that holds "480800", "Sound", "Fonts", ...; null or empty: "Resources" beside the library. */
  const char* content_folder;
  /* Saves and the kit's files; created when missing; null or empty: a default, logged. */
  const char* writable_folder;
  /* The device's locale ("zh_CN", "zh-Hans-CN", "en_US.UTF-8", ...); null or empty: English, or the process
   * locale when use_process_locale is set (a desktop host; on a device the process says nothing). */
  const char* language;
  int use_process_locale;
  /* Where log lines go; null: stderr. Lines below log_level are dropped (0: FIZZLET_LOG_INFO). */
  fizzlet_log_fn log;
  void* log_user;
  int log_level;
  /* Null: the host is not woken, and one that sleeps on a delay of -1 sees work from the library's own
   * threads only at its next input or answer. */
  fizzlet_wake_fn wake;
  void* wake_user;
  /* "none" (null or empty too: silent) or "host" (the table below, copied); anything else is "none",
   * logged. */
  const char* audio;
  const fizzlet_audio_callbacks* audio_callbacks;
  /* The host's side of the game's outward calls (copied); null: every call is missing. */
  const fizzlet_host_callbacks* host_callbacks;
} fizzlet_start_info;

/* Takes the host's world: folders, language, log, audio and host calls, once per process. A second start
 * with the same values (an activity recreated in the same process) returns FIZZLET_OK and the running game
 * continues; with other values, or a null info, it is refused (the log names the value that differs) and
 * the first values stay. The game itself launches at the first surface of a real size. */
FIZZLET_API int fizzlet_start(const fizzlet_start_info* info);

/* Leaves for good: saves the records as a pause does and silences the sound. Every later call is refused.
 * Before start or twice: refused. */
FIZZLET_API void fizzlet_stop(void);

/* 1 once the game has ended by itself (the back key on the main menu: records saved, game_exit called);
 * the host then stops calling fizzlet_frame and closes. 0 before. */
FIZZLET_API int fizzlet_has_ended(void);

/* ---- The surface ------------------------------------------------------------------------------------- */

/* A new GL surface (the first one, or one recreated with a new context: every GL object of the old one is
 * gone and is made again). The calling thread becomes the drawing thread; the context must be current on
 * it. The first surface of a real size chooses the screen profile and launches the game; a width or height
 * that is not positive is refused for the size (the surface still counts) and a later
 * fizzlet_surface_changed with a real size launches. Before start: refused. */
FIZZLET_API int fizzlet_surface_created(int width, int height);

/* The surface's size changed (rotation, a resized window): the view is fitted again at the next frame,
 * letterboxed in the profile chosen at the first real size. Not positive: refused, the old size stays. */
FIZZLET_API int fizzlet_surface_changed(int width, int height);

/* The surface is gone (the activity went away): no frame draws until fizzlet_surface_created. Without a
 * surface: refused. */
FIZZLET_API void fizzlet_surface_lost(void);

/* ---- Frames ------------------------------------------------------------------------------------------ */

/* One frame on the drawing thread: queued answers and input, timers and actions, then drawing. Returns 1
 * when a picture was drawn (the host presents it), 0 when none was needed (paused, no surface, nothing
 * changed), FIZZLET_REFUSED when another thread is rendering right now or the caller is not the drawing
 * thread (logged). Calling it again from the log callback during a frame is refused too. */
FIZZLET_API int fizzlet_frame(void);

/* The same frame stepped by exactly `seconds` instead of the time since the last one: for a host that
 * replays a recording or runs at a fixed step (a test). Steps above 1 s are cut to 1 s; a negative or
 * non-finite step is refused. It runs also while the game has stopped its own animation (a replay keeps
 * every recorded frame), not while paused. Same results and thread rule as fizzlet_frame. */
FIZZLET_API int fizzlet_frame_step(float seconds);

/* Milliseconds after the last frame until the next one is needed: 0 at the next vsync, more for a slow
 * timer; -1 when nothing moves (paused, no surface, at rest): the host waits for input, an answer, resume
 * or the wake callback, each of which makes the delay 0 (unless paused). A host that renders on demand
 * sleeps on -1. The game runs at 60 frames a second: a host whose present does not wait for the display
 * (no vsync, or a frame that drew nothing) keeps 1/60 s between the starts of frames itself. */
FIZZLET_API int fizzlet_next_frame_delay(void);

/* ---- Input (queued; dropped while paused or before the game has launched) ---------------------------- */

#define FIZZLET_TOUCH_BEGIN 0
#define FIZZLET_TOUCH_MOVE 1
#define FIZZLET_TOUCH_END 2
#define FIZZLET_TOUCH_CANCEL 3

/* Touches in surface pixels, origin top-left, y down; `id` names the finger from its begin to its end.
 * Non-finite positions and unknown phases are dropped (logged). */
FIZZLET_API void fizzlet_touch(int phase, int id, float x, float y);
/* Several fingers at once (count up to 10 is kept). Null arrays or count <= 0: dropped (logged). */
FIZZLET_API void fizzlet_touches(int phase, int count, const int* ids, const float* xs, const float* ys);

/* Android's key code for back. */
#define FIZZLET_KEY_BACK 4
/* A key press; returns 1 when the library takes it (back), else 0 (the host handles the key itself). */
FIZZLET_API int fizzlet_key(int key_code);
/* The back button (the same as fizzlet_key(FIZZLET_KEY_BACK)). */
FIZZLET_API void fizzlet_back(void);

/* ---- Pause and resume -------------------------------------------------------------------------------- */

/* The host went to the background: the records are saved before this returns (or, when called from the
 * log callback during a frame, right after that frame), sound pauses, frames stop (delay -1) and input is
 * dropped until fizzlet_resume, which makes frames due again and calls the wake callback. A pause while
 * paused, or a resume while not paused: refused. */
FIZZLET_API void fizzlet_pause(void);
FIZZLET_API void fizzlet_resume(void);

/* ---- Recording -----------------------------------------------------------------------------------------
 * A recording keeps what replays the session to the same board and score on any host: the saves and the
 * random state as it begins, every frame's step and every input event. To be replayable it begins before the
 * game does: after fizzlet_start, before the first fizzlet_surface_created of a real size (one begun later
 * is kept, and logged: its replay starts from the saves as they are then). While it runs the library asks for
 * every frame, since each step is kept: the delay is at most 1/60 s, -1 only while paused or without a
 * surface. These calls wait for a frame running on another thread to end; from a callback during a frame
 * they are refused. */

/* Starts a recording. `path`: a file it is written to as it goes (whole lines, flushed about once a second,
 * so that a crash keeps the frames before it); null or empty: kept in memory only. The path must name a plain
 * file or nothing yet, outside the writable folder (the saves); a symbolic link, a folder, a device or a pipe
 * is refused, and so is a second start while one runs, or a path that cannot be written. */
FIZZLET_API int fizzlet_record_start(const char* path);

/* Ends the recording with the game's state (score, board) for a replay to check against, and closes its file.
 * Refused when none runs; FIZZLET_REFUSED also when its file could not be completed (logged). */
FIZZLET_API int fizzlet_record_stop(void);

/* The recording's text, running (no end line yet) or the last one stopped: copies it with its terminating
 * zero into `buffer` when it fits and returns its length (without the zero); call with a null buffer to learn
 * the length. A running recording grows between calls: stop it first for a text that stays. 0 and refused
 * when nothing was recorded. */
FIZZLET_API size_t fizzlet_record_text(char* buffer, size_t size);

/* Writes that text to `path`, whole or not at all (a new file put in place). Refused when nothing was
 * recorded, or for a path as fizzlet_record_start refuses one, or when the write fails. */
FIZZLET_API int fizzlet_record_save(const char* path);

/* ---- Host answers (queued, run on the drawing thread at its next frame, in order; kept from before
 * start until the game has launched) ----------------------------------------------------------------- */

/* A banner of `height` pixels is shown. */
FIZZLET_API void fizzlet_did_receive_ad(float height);
/* The leaderboard's best score for the player. */
FIZZLET_API void fizzlet_did_submit_score(double score);
/* Points earned on the offer wall; each report is paid once, also when it comes before the launch. */
FIZZLET_API void fizzlet_did_get_free_magic_fish(int points);
/* The outcome of a purchase_product call (the purchase gate opens again). */
FIZZLET_API void fizzlet_did_purchase_product(const char* product_id);
FIZZLET_API void fizzlet_purchase_product_failed(const char* product_id);
/* Price answers: accepted and not needed (the store shows the catalogue's own prices). */
FIZZLET_API void fizzlet_did_update_all_localized_price(void);
FIZZLET_API void fizzlet_update_all_localized_price_failed(void);

/* ---- Questions the host may ask at any time, also before start (answered at once) -------------------- */

/* 1 when the game reads its Chinese texts: the language given at start (0 before start). */
FIZZLET_API int fizzlet_is_chinese(void);
/* Whether a locale name reads the Chinese texts ("zh", "zh_CN", "zh-Hans-CN": 1), by the game's rule; for a
 * host that must answer before it has started the library. */
FIZZLET_API int fizzlet_locale_is_chinese(const char* locale);
/* Every product of the catalogue is consumable: 1. */
FIZZLET_API int fizzlet_is_consumable_product(const char* product_id);
/* The billing kit's key and secret: copies the text with its terminating zero into `buffer` when it fits
 * and returns its length (without the zero); call with a null buffer to learn the length. Never logged. */
FIZZLET_API size_t fizzlet_mm_app_key(char* buffer, size_t size);
FIZZLET_API size_t fizzlet_mm_app_secret(char* buffer, size_t size);
/* The library's version, "1.0.0". */
FIZZLET_API const char* fizzlet_version(void);

#ifdef __cplusplus
}
#endif

#endif /* FIZZLET_FIZZLET_H */
