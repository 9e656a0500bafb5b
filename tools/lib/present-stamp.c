/* Loaded into the game by tools/measure-window (LD_PRELOAD): writes the steady
 * clock's time, in nanoseconds, each time SDL_RenderPresent returns, one line per
 * present, to the file named by PARRY_PRESENT_LOG. The game itself is unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer *renderer) {
    static void (*real)(SDL_Renderer *) = NULL;
    static int log = -2;
    if (real == NULL) real = (void (*)(SDL_Renderer *))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (log == -2) {
        const char *path = getenv("PARRY_PRESENT_LOG");
        log = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    real(renderer);
    if (log >= 0) {
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        char line[32];
        const int length = snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
        if (write(log, line, (size_t)length) != length) {
            close(log);
            log = -1;
        }
    }
}
