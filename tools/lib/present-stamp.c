/* Loaded into the game by tools/measure-window (LD_PRELOAD): writes the steady
 * clock's time, in nanoseconds, to the file named by PARRY_PRESENT_LOG, one line
 * each time a frame has been handed to the display ("P <time>": SDL_RenderPresent,
 * or for the window's own pixels SDL_UpdateWindowSurface or ..Rects, returned, or
 * the game's own present on an X display, which calls parry_window_presented when
 * the server has taken the frame) and
 * one each time a frame has read all its events ("F <time>": SDL_PollEvent found
 * none left, which the game asks once a frame, presented or not). The frame stamp
 * carries how many heap blocks the game's main thread has asked for so far (malloc,
 * calloc, realloc and the aligned kinds, whoever asked: the game, SDL or a display
 * library), so that the allocations in each frame can be told. With
 * PARRY_ALLOCATION_SITES naming a file, the main thread's allocations from 1 s after
 * the first present on are also told apart by where they were asked for (the call
 * chain), and written there at exit, the most frequent first: what to change to make
 * frames allocate nothing. Finding the call chains costs some microseconds each, so
 * a launch that records them is not one to take times from. The game itself is
 * unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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
    unsigned long long allocations;
} kept[kKept];
static int keptCount = 0;
static int log = -2;
static int presentsSeen = 0;

static void write_kept(void) {
    if (log < 0) return;
    static char text[kKept * 48];
    int length = 0;
    for (int i = 0; i < keptCount; ++i) {
        if (kept[i].kind == 'F') {
            length += snprintf(text + length, sizeof text - (size_t)length, "F %lld %llu\n", kept[i].time,
                               kept[i].allocations);
        } else {
            length += snprintf(text + length, sizeof text - (size_t)length, "%c %lld\n", kept[i].kind, kept[i].time);
        }
    }
    keptCount = 0;
    if (write(log, text, (size_t)length) != length) {
        close(log);
        log = -1;
    }
}

__attribute__((destructor)) static void write_rest(void) { write_kept(); }

/* The main thread is the one that loads the game; its allocations are counted, the
 * audio and worker threads' are not (they are no frame's). glibc's own entry points
 * do the work, so counting needs no lookup that could itself allocate. */
extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t count, size_t size);
extern void *__libc_realloc(void *block, size_t size);
extern void *__libc_memalign(size_t alignment, size_t size);
static pthread_t mainThread;
static int mainThreadKnown = 0;
static unsigned long long mainAllocations = 0;

/* Allocation sites: each distinct call chain and how often it asked. Only the main
 * thread records them, so no lock is needed; finding a chain may itself allocate
 * (the unwinder's first use), which `findingSite` keeps from counting twice. */
enum { kSiteDepth = 20, kSitesKept = 512 };
static struct {
    void *chain[kSiteDepth];
    int depth;
    unsigned long long count;
} sites[kSitesKept];
static int sitesKept = 0;
static unsigned long long sitesLeftOut = 0;
static const char *sitesPath = NULL;
static long long sitesFrom = -1; /* steady time from which sites are recorded; -1 until the first present */
static int findingSite = 0;

static long long steady_ns(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

__attribute__((constructor)) static void note_main_thread(void) {
    mainThread = pthread_self();
    mainThreadKnown = 1;
    sitesPath = getenv("PARRY_ALLOCATION_SITES");
    if (sitesPath != NULL && sitesPath[0] != '\0') {
        void *chain[2];
        findingSite = 1;
        backtrace(chain, 2); /* loads the unwinder now, not inside a frame */
        findingSite = 0;
    } else {
        sitesPath = NULL;
    }
}

static void note_site(void) {
    void *chain[kSiteDepth + 2];
    findingSite = 1;
    const int found = backtrace(chain, kSiteDepth + 2);
    findingSite = 0;
    /* The first two are this library's own (note_site and count_allocation's caller). */
    const int depth = found > 2 ? found - 2 : 0;
    for (int i = 0; i < sitesKept; ++i) {
        if (sites[i].depth == depth && memcmp(sites[i].chain, chain + 2, (size_t)depth * sizeof(void *)) == 0) {
            ++sites[i].count;
            return;
        }
    }
    if (sitesKept == kSitesKept) {
        ++sitesLeftOut;
        return;
    }
    memcpy(sites[sitesKept].chain, chain + 2, (size_t)depth * sizeof(void *));
    sites[sitesKept].depth = depth;
    sites[sitesKept].count = 1;
    ++sitesKept;
}

static void count_allocation(void) {
    if (!mainThreadKnown || !pthread_equal(pthread_self(), mainThread) || findingSite) return;
    ++mainAllocations;
    if (sitesPath != NULL && sitesFrom >= 0 && steady_ns() >= sitesFrom) note_site();
}

static int by_count(const void *a, const void *b) {
    const unsigned long long left = ((const __typeof__(sites[0]) *)a)->count;
    const unsigned long long right = ((const __typeof__(sites[0]) *)b)->count;
    return left < right ? 1 : left > right ? -1 : 0;
}

__attribute__((destructor)) static void write_sites(void) {
    if (sitesPath == NULL) return;
    findingSite = 1; /* what is written here is no frame's */
    const int file = open(sitesPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0) return;
    qsort(sites, (size_t)sitesKept, sizeof sites[0], by_count);
    char line[128];
    for (int i = 0; i < sitesKept; ++i) {
        const int length = snprintf(line, sizeof line, "%llu allocations from:\n", sites[i].count);
        if (write(file, line, (size_t)length) != length) break;
        backtrace_symbols_fd(sites[i].chain, sites[i].depth, file);
    }
    if (sitesLeftOut > 0) {
        const int length = snprintf(line, sizeof line, "%llu allocations from further sites not kept\n", sitesLeftOut);
        if (write(file, line, (size_t)length) != length) sitesLeftOut = 0;
    }
    close(file);
}

void *malloc(size_t size) {
    count_allocation();
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size) {
    count_allocation();
    return __libc_calloc(count, size);
}

void *realloc(void *block, size_t size) {
    count_allocation();
    return __libc_realloc(block, size);
}

void *memalign(size_t alignment, size_t size) {
    count_allocation();
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(size_t alignment, size_t size) {
    count_allocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **block, size_t alignment, size_t size) {
    count_allocation();
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0) return 22; /* EINVAL */
    void *result = __libc_memalign(alignment, size);
    if (result == NULL && size != 0) return 12; /* ENOMEM */
    *block = result;
    return 0;
}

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
    kept[keptCount].allocations = mainAllocations;
    ++keptCount;
    const int first = kind == 'P' && presentsSeen++ == 0;
    if (first) sitesFrom = kept[keptCount - 1].time + 1000000000LL;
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

/* Looked up by the game's own X present (X11SharedPresent) when it opens. */
void parry_window_presented(void) { stamp('P'); }

int SDL_PollEvent(SDL_Event *event) {
    static int (*real)(SDL_Event *) = NULL;
    if (real == NULL) real = (int (*)(SDL_Event *))dlsym(RTLD_NEXT, "SDL_PollEvent");
    const int pending = real(event);
    if (pending == 0) stamp('F');
    return pending;
}
