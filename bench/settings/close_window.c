/* Waits for a top-level window whose name holds the given text on $DISPLAY, then asks it
 * to close as the close box does (WM_DELETE_WINDOW). Prints the seconds it waited for the
 * window. Exit 1 when none came within the limit. Built by settings_bounds.sh. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static Window find(Display *d, Window w, const char *prefix)
{
    char *name = NULL;
    XWindowAttributes a;
    if (XFetchName(d, w, &name) && name) {
        int match = strstr(name, prefix) != NULL;
        XFree(name);
        if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable)
            return w;
    }
    Window root, parent, *children = NULL;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned i = 0; i < n && !found; ++i)
            found = find(d, children[i], prefix);
        if (children)
            XFree(children);
    }
    return found;
}

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const double limit = atof(argv[2]);
    Display *d = XOpenDisplay(NULL);
    if (!d)
        return 2;
    struct timespec t0, t;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    Window w = 0;
    for (;;) {
        w = find(d, DefaultRootWindow(d), argv[1]);
        clock_gettime(CLOCK_MONOTONIC, &t);
        const double waited = (t.tv_sec - t0.tv_sec) + (t.tv_nsec - t0.tv_nsec) / 1e9;
        if (w) {
            printf("%.2f\n", waited);
            break;
        }
        if (waited > limit)
            return 1;
        usleep(50000);
    }
    usleep(500000); /* the window has shown; let the start finish */
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, w, False, NoEventMask, &e);
    XFlush(d);
    XCloseDisplay(d);
    return 0;
}
