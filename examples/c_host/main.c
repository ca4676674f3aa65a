/* A host written in plain C against kelo_module.h alone: it makes the application object,
 * opens the module, hands it a configuration from a file, prints the usage report it gets
 * back, forwards "back" (read from stdin) as the platform back action, and ends when the
 * module closes. It keeps its own loop, as a host with an event loop of its own would. */

#define _POSIX_C_SOURCE 200809L /* select() and fileno under -std=c11 */

#include <kelo/kelo_module.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <unistd.h>

struct host_state {
    int closed;
    int refused;
};

static char* read_file(const char* path) {
    FILE* file = fopen(path, "rb");
    if (!file)
        return NULL;
    char* text = NULL;
    size_t size = 0;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        char* grown = realloc(text, size + got + 1);
        if (!grown) {
            free(text);
            fclose(file);
            return NULL;
        }
        text = grown;
        memcpy(text + size, chunk, got);
        size += got;
    }
    fclose(file);
    if (!text)
        text = calloc(1, 1);
    else
        text[size] = '\0';
    return text;
}

static void on_answer(void* user_data, int success, const char* error_code, const char* error_message) {
    struct host_state* state = user_data;
    if (!success) {
        fprintf(stderr, "c_host: the module refused the configuration: %s %s\n", error_code, error_message);
        state->refused = 1;
    }
}

static void on_outbound(void* user_data, const char* method, const char* argument) {
    (void)user_data;
    printf("%s %s\n", method, argument);
    fflush(stdout);
}

static void on_close(void* user_data) {
    struct host_state* state = user_data;
    state->closed = 1;
    printf("closed\n");
    fflush(stdout);
}

/* Reads the commands that arrived on stdin without waiting; returns 0 once stdin ended. */
static int read_commands(kelo_module* module) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(STDIN_FILENO, &ready);
    struct timeval now = {0, 0};
    if (select(STDIN_FILENO + 1, &ready, NULL, NULL, &now) <= 0)
        return 1;
    char line[256];
    if (!fgets(line, sizeof line, stdin))
        return 0;
    line[strcspn(line, "\r\n")] = '\0';
    if (strcmp(line, "back") == 0)
        kelo_module_handle_back(module);
    else if (strcmp(line, "pause") == 0)
        kelo_module_set_lifecycle_state(module, KELO_LIFECYCLE_PAUSED);
    else if (strcmp(line, "resume") == 0)
        kelo_module_set_lifecycle_state(module, KELO_LIFECYCLE_RESUMED);
    else
        fprintf(stderr, "c_host: unknown command \"%s\" (back, pause, resume)\n", line);
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        fprintf(stderr, "usage: c_host CONFIG.json\n");
        return 2;
    }
    char* configuration = read_file(argv[1]);
    if (!configuration) {
        fprintf(stderr, "c_host: cannot read %s\n", argv[1]);
        return 2;
    }
    if (!kelo_app_create(&argc, argv)) {
        fprintf(stderr, "c_host: cannot create the application\n");
        free(configuration);
        return 1;
    }
    kelo_module* module = kelo_module_create(0, 0);
    if (!module) {
        fprintf(stderr, "c_host: the module did not start\n");
        free(configuration);
        kelo_app_destroy();
        return 1;
    }

    struct host_state state = {0, 0};
    kelo_module_set_outbound_handler(module, on_outbound, &state);
    kelo_module_set_close_handler(module, on_close, &state);
    kelo_module_deliver_method_call(module, "getResult", configuration, on_answer, &state);
    free(configuration);

    int reading = 1;
    while (!state.closed && !state.refused) {
        kelo_app_process_events(20);
        if (reading)
            reading = read_commands(module);
    }

    kelo_module_destroy(module);
    kelo_app_destroy();
    return state.refused ? 1 : 0;
}
