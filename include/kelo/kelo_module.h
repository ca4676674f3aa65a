#ifndef KELO_KELO_MODULE_H
#define KELO_KELO_MODULE_H

/* Embedding the KELO SDK Module through a C ABI.
 *
 * Threading: every function, and every callback, runs on the thread of the Qt event loop;
 * a QGuiApplication (the host's own, or one made by kelo_app_create) must exist before
 * kelo_module_create. Strings passed in are UTF-8 and
 * copied before the call returns; strings passed to callbacks are valid only during the
 * callback. Every function accepts NULL handles and strings without failing. */

#include "kelo/kelo_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kelo_module kelo_module;

/* The module's answer to one delivered call. On success `error_code` and
 * `error_message` are NULL. */
typedef void (*kelo_answer_fn)(void* user_data, int success, const char* error_code,
                               const char* error_message);
/* A call from the module ("receiveResult" with the usage report JSON). */
typedef void (*kelo_outbound_fn)(void* user_data, const char* method, const char* argument);
/* The module closed its screen stack; destroying the module from here is fine. */
typedef void (*kelo_close_fn)(void* user_data);
/* Whether the display must stay on (1) or may sleep again (0); see
 * kelo_module_set_keep_awake_handler. */
typedef void (*kelo_keep_awake_fn)(void* user_data, int keep_awake);

enum kelo_lifecycle_state { KELO_LIFECYCLE_RESUMED = 0, KELO_LIFECYCLE_PAUSED = 1 };

/* The application object, for hosts that have no Qt of their own (plain C, Rust, Go, a
 * GTK app). The thread that calls kelo_app_create becomes the module's thread: every
 * kelo_app_* and kelo_module_* call, and every callback, happens on it. A Qt host that made
 * its own QGuiApplication uses none of these. */

/* Creates the application object from the program's arguments (argc and argv must stay
 * valid until kelo_app_destroy; Qt may remove the arguments it understands). Returns 1 on
 * success, 0 when an application object already exists or cannot be made. Set
 * QT_QPA_PLATFORM=offscreen in the environment beforehand to run without a display. */
KELO_EXPORT int kelo_app_create(int* argc, char** argv);
/* Runs the event loop until kelo_app_quit; returns the code given to it. */
KELO_EXPORT int kelo_app_exec(void);
/* Makes kelo_app_exec return `code` once the current event has been handled. */
KELO_EXPORT void kelo_app_quit(int code);
/* For hosts that keep their own loop: handles the events that are pending, waiting at
 * most `max_wait_ms` milliseconds for one to arrive (0: does not wait). */
KELO_EXPORT void kelo_app_process_events(int max_wait_ms);
/* Destroys the application object made by kelo_app_create, after every module. */
KELO_EXPORT void kelo_app_destroy(void);

/* The channel name both sides use. */
KELO_EXPORT const char* kelo_module_channel_name(void);

/* Creates the module in a window of width x height (non-positive: 390 x 844) and shows
 * it. NULL when no QGuiApplication exists or the module cannot start. */
KELO_EXPORT kelo_module* kelo_module_create(int width, int height);
KELO_EXPORT void kelo_module_destroy(kelo_module* module);

/* The module's QQuickWindow*, for hosts that place or capture it. */
KELO_EXPORT void* kelo_module_window(kelo_module* module);

/* Delivers one call; `on_answer` (may be NULL) gets the answer, possibly later. A NULL
 * method or argument is answered with the error "invalid-call". */
KELO_EXPORT void kelo_module_deliver_method_call(kelo_module* module, const char* method, const char* argument,
                                     kelo_answer_fn on_answer, void* user_data);

KELO_EXPORT void kelo_module_set_outbound_handler(kelo_module* module, kelo_outbound_fn handler, void* user_data);
KELO_EXPORT void kelo_module_set_close_handler(kelo_module* module, kelo_close_fn handler, void* user_data);
/* The display must stay on from the first frame of a timed or playing screen (an exercise
 * on its count-down, the preview of the next exercise, the whole of a workout session, a
 * playing clip) until the module leaves the last of them or its window is hidden.
 * `handler` is called on a later turn of the event loop and only on a change: 1, then 0,
 * and so on; a handler set while the display is kept on hears 1. The last call is 0: when
 * the module leaves (before the close callback) and, if the last call was 1, from inside
 * kelo_module_destroy. A desktop host inhibits its screen saver; a phone host keeps its
 * window on (Android: WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON on the activity's
 * window; iOS: UIApplication.shared.isIdleTimerDisabled). */
KELO_EXPORT void kelo_module_set_keep_awake_handler(kelo_module* module, kelo_keep_awake_fn handler,
                                                    void* user_data);
KELO_EXPORT void kelo_module_set_lifecycle_state(kelo_module* module, enum kelo_lifecycle_state state);

/* The platform back action, for hosts that forward their own back button: does what the
 * top screen's back control does, or closes the top route; on the only route the module
 * leaves (the outbound call with the usage report, then the close callback). */
KELO_EXPORT void kelo_module_handle_back(kelo_module* module);

#include "kelo/kelo_export.h"

#ifdef __cplusplus
}
#endif

#endif
