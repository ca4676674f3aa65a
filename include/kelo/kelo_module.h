#ifndef KELO_KELO_MODULE_H
#define KELO_KELO_MODULE_H

/* Embedding the KELO SDK Module through a C ABI.
 *
 * Threading: the module lives on the thread that made the application object, the Qt GUI
 * thread (the thread that called kelo_app_create, or the one of a Qt host's own
 * QGuiApplication), and a QGuiApplication must exist before kelo_module_create. Every
 * function but kelo_app_create and kelo_module_channel_name must be called on that
 * thread, and every callback runs on it. A call from another thread is refused.
 *
 * Refused calls: a call from another thread, a call on a NULL module, on a destroyed one or
 * on a pointer that kelo_module_create did not return, and a delivered call without its
 * method or argument do nothing. Each returns KELO_INVALID_CALL (NULL from
 * kelo_module_create and kelo_module_window, -1 from kelo_app_exec) and logs its reason as
 * a Qt warning (on stderr unless the host installed a Qt message handler); a refused
 * kelo_module_deliver_method_call also answers its on_answer with the error "invalid-call"
 * and that reason, at once, before it returns, on the calling thread. A destroyed module's
 * handle stays reserved (a few bytes) for the life of the process, so that a late call on
 * it is detected without touching freed memory and no later module is handed the same
 * pointer.
 *
 * Re-entrancy: the answer to a delivered call may arrive synchronously, from inside
 * kelo_module_deliver_method_call, before it returns. It does whenever the module answers
 * without asking the service: a configuration given in full, a malformed or refused call; a
 * "getResult" that fetches its configuration from the service is answered on a later turn
 * of the event loop, once the service has answered. Outbound calls and the close notice
 * always come on a later turn of the event loop (inside kelo_app_exec,
 * kelo_app_process_events or the host's own Qt loop), never inside the call that caused
 * them. From inside any callback the host may call any function, kelo_module_destroy
 * included; nothing of a module reaches the host once kelo_module_destroy has returned.
 *
 * Strings passed in are UTF-8 and copied before the call returns; strings passed to
 * callbacks are valid only during the callback. */

#include "kelo/kelo_export.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kelo_module kelo_module;

/* What the functions without an answer of their own return (the int results below). */
enum kelo_result {
    KELO_OK = 0,
    /* Refused, and nothing was done (see "Refused calls" above). */
    KELO_INVALID_CALL = 1,
    /* Taken, but the module failed to carry it out. */
    KELO_ERROR = 2
};

/* The module's answer to one delivered call, possibly before the delivering function
 * returns (see "Re-entrancy" above). On success `error_code` and `error_message` are NULL. */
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
 * its own QGuiApplication uses none of these. The ones returning int return a kelo_result;
 * while no application object exists, every one but kelo_app_create is refused. */

/* Creates the application object from the program's arguments (argc and argv must stay
 * valid until kelo_app_destroy; Qt may remove the arguments it understands). Returns 1 on
 * success, 0 when an application object already exists or cannot be made. Set
 * QT_QPA_PLATFORM=offscreen in the environment beforehand to run without a display. */
KELO_EXPORT int kelo_app_create(int* argc, char** argv);
/* Runs the event loop until kelo_app_quit; returns the code given to it. */
KELO_EXPORT int kelo_app_exec(void);
/* Makes kelo_app_exec return `code` once the current event has been handled. */
KELO_EXPORT int kelo_app_quit(int code);
/* For hosts that keep their own loop: handles the events that are pending, waiting at
 * most `max_wait_ms` milliseconds for one to arrive (0: does not wait). */
KELO_EXPORT int kelo_app_process_events(int max_wait_ms);
/* Destroys the application object made by kelo_app_create, after every module. */
KELO_EXPORT int kelo_app_destroy(void);

/* The channel name both sides use; from any thread. */
KELO_EXPORT const char* kelo_module_channel_name(void);

/* Creates the module in a window of width x height (non-positive: 390 x 844) and shows
 * it. NULL when no QGuiApplication exists, when refused, or when the module cannot start. */
KELO_EXPORT kelo_module* kelo_module_create(int width, int height);
/* Destroys the module and its window, from inside one of its callbacks too. The handle is
 * refused from then on. */
KELO_EXPORT int kelo_module_destroy(kelo_module* module);

/* The module's window, a QQuickWindow*, for hosts that place or capture it. The module owns
 * it: it is shown by kelo_module_create, hidden when the module closes and destroyed with
 * the module; the host may move, resize, show, hide and capture it, and must not destroy it.
 * The module draws only into this top-level window of its own: it offers no widget or Qt
 * Quick item to put in the host's own, and making the window a child of another
 * (QWindow::setParent, QWidget::createWindowContainer, which takes it over) is not
 * supported. */
KELO_EXPORT void* kelo_module_window(kelo_module* module);

/* Delivers one call; `on_answer` (may be NULL) gets the answer, before this returns or on a
 * later turn of the event loop (see "Re-entrancy" above). KELO_OK once delivered, whatever
 * its answer; KELO_INVALID_CALL when refused (a NULL method or argument too), after
 * `on_answer` had the error "invalid-call". */
KELO_EXPORT int kelo_module_deliver_method_call(kelo_module* module, const char* method, const char* argument,
                                                kelo_answer_fn on_answer, void* user_data);

KELO_EXPORT int kelo_module_set_outbound_handler(kelo_module* module, kelo_outbound_fn handler, void* user_data);
KELO_EXPORT int kelo_module_set_close_handler(kelo_module* module, kelo_close_fn handler, void* user_data);
/* The display must stay on from the first frame of a timed or playing screen (an exercise
 * on its count-down, the preview of the next exercise, the whole of a workout session, a
 * playing clip) until the module leaves the last of them or its window is hidden.
 * `handler` is called on a later turn of the event loop and only on a change: 1, then 0,
 * and so on; a handler set while the display is kept on hears 1. The last call is 0: when
 * the module leaves (before the close callback) and, if the last call was 1, from inside
 * kelo_module_destroy. A desktop host inhibits its screen saver; a phone host keeps its
 * window on (Android: WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON on the activity's
 * window; iOS: UIApplication.shared.isIdleTimerDisabled). */
KELO_EXPORT int kelo_module_set_keep_awake_handler(kelo_module* module, kelo_keep_awake_fn handler,
                                                   void* user_data);
/* The host app going to the background and back. Paused, the module pauses the clips that
 * are playing and stops the voice (the spoken cues and the screens' sounds); count-downs and
 * timed screens run on, and the window stays as it is. Resumed, the clips it paused play on;
 * what the voice was saying is not said again. */
KELO_EXPORT int kelo_module_set_lifecycle_state(kelo_module* module, enum kelo_lifecycle_state state);

/* The platform back action, for hosts that forward their own back button: does what the
 * top screen's back control does, or closes the top route; on the only route the module
 * leaves (the outbound call with the usage report, then the close callback). */
KELO_EXPORT int kelo_module_handle_back(kelo_module* module);

#include "kelo/kelo_export.h"

#ifdef __cplusplus
}
#endif

#endif
