/* Loaded into the game by tools/measure-window (LD_PRELOAD): writes the steady
 * clock's time, in nanoseconds, to the file named by PARRY_PRESENT_LOG, one line
 * each time a frame has been handed to the display ("P <time>": SDL_RenderPresent,
 * or for the window's own pixels SDL_UpdateWindowSurface or ..Rects, returned) and
 * one each time a frame has read all its events ("F <time>": SDL_PollEvent found
 * none left, which the game asks once a frame, presented or not). The game itself
 * is unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef union SDL_Event SDL_Event;
typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;

/* Stamps are kept in memory and written a few thousand at a time (and when the game
 * exits), so that measuring costs the game next to nothing; only the first present
 * is written at once, for the time to the first frame. */
enum { kKept = 4096 };
static struct {
    char kind;
    long long time;
} kept[kKept];
static int keptCount = 0;
static int log = -2;
static int presentsSeen = 0;

static void write_kept(void) {
    if (log < 0) return;
    static char text[kKept * 24];
    int length = 0;
    for (int i = 0; i < keptCount; ++i) {
        length += snprintf(text + length, sizeof text - (size_t)length, "%c %lld\n", kept[i].kind, kept[i].time);
    }
    keptCount = 0;
    if (write(log, text, (size_t)length) != length) {
        close(log);
        log = -1;
    }
}

__attribute__((destructor)) static void write_rest(void) { write_kept(); }

static void stamp(char kind) {
    if (log == -2) {
        const char *path = getenv("PARRY_PRESENT_LOG");
        log = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (log < 0) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    kept[keptCount].kind = kind;
    kept[keptCount].time = (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
    ++keptCount;
    const int first = kind == 'P' && presentsSeen++ == 0;
    if (first || keptCount == kKept) write_kept();
}

void SDL_RenderPresent(SDL_Renderer *renderer) {
    static void (*real)(SDL_Renderer *) = NULL;
    if (real == NULL) real = (void (*)(SDL_Renderer *))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    stamp('P');
}

int SDL_UpdateWindowSurface(SDL_Window *window) {
    static int (*real)(SDL_Window *) = NULL;
    if (real == NULL) real = (int (*)(SDL_Window *))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int result = real(window);
    stamp('P');
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window *window, const SDL_Rect *rects, int count) {
    static int (*real)(SDL_Window *, const SDL_Rect *, int) = NULL;
    if (real == NULL) {
        real = (int (*)(SDL_Window *, const SDL_Rect *, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    }
    const int result = real(window, rects, count);
    stamp('P');
    return result;
}

int SDL_PollEvent(SDL_Event *event) {
    static int (*real)(SDL_Event *) = NULL;
    if (real == NULL) real = (int (*)(SDL_Event *))dlsym(RTLD_NEXT, "SDL_PollEvent");
    const int pending = real(event);
    if (pending == 0) stamp('F');
    return pending;
}
