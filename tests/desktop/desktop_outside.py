# zemow as a screen reader or a desktop test tool sees it through the accessibility bus: the
# places of its windows on the screen and which one is in front at a point. One check per
# call; a failed check prints what it saw and exits 1.
#
#     desktop_outside.py inside LIST_NAME SCREEN_W SCREEN_H   # the list and its bar on screen,
#                                                             # inside the main window
#     desktop_outside.py clear UPPER_NAME LOWER_NAME          # UPPER leaves most of LOWER free
#     desktop_outside.py row NAME                             # where a click meets the first
#                                                             # row of side window NAME
#     desktop_outside.py free LIST_NAME NAME                  # a point of the list that side
#                                                             # window NAME leaves free
#     desktop_outside.py dialog                               # a dialog is open: its name
#     desktop_outside.py nodialog / gone NAME                 # none is open / NAME is closed
#     desktop_outside.py places                               # what is where, for the log
#
# Which window is in front is found as a user finds it: a click where two windows overlap
# reaches the one in front (a row of a side window opens its details dialog).
#
# A window is named by the start of its caption. Needs Debian's python3 (python3-pyatspi).
import sys
import time

import pyatspi


def extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def application():
    # The bus registers the program a little after its window appears.
    for _ in range(100):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "zemow":
                return app
        time.sleep(0.1)
    sys.exit("desktop_outside: zemow is not on the accessibility bus")


def main_window():
    for child in application():
        if child is not None and child.getRoleName() == "frame" and showing(child):
            for part in child:
                if part is not None and part.getRoleName() == "layered pane":
                    return child, part
    sys.exit("desktop_outside: no main window with a layered pane")


def child_window(pane, name):
    for child in pane:
        if (child is not None and child.getRoleName() == "frame" and showing(child)
                and child.name.strip().startswith(name)):
            return child
    sys.exit("desktop_outside: no window named %r among %r"
             % (name, [c.name for c in pane if c is not None]))


def descendants(accessible, depth=0):
    for child in accessible:
        if child is None:
            continue
        yield child
        if depth < 6:
            yield from descendants(child, depth + 1)


def inside(inner, outer):
    ix, iy, iw, ih = inner
    ox, oy, ow, oh = outer
    return ox <= ix and oy <= iy and ix + iw <= ox + ow and iy + ih <= oy + oh


def check(ok, what, seen):
    if not ok:
        sys.exit("desktop_outside: %s: %s" % (what, seen))


def places():
    main, pane = main_window()
    print("main window", repr(main.name), extents(main), "client", extents(pane))
    for child in pane:
        if child is not None and child.getRoleName() == "frame":
            print("  window", repr(child.name.strip()), extents(child),
                  "showing" if showing(child) else "hidden")


def check_inside(name, width, height):
    _, pane = main_window()
    client = extents(pane)
    screen = (0, 0, width, height)
    window = child_window(pane, name)
    place = extents(window)
    check(inside(place, client), "the list reaches outside the main window",
          "list %s, client area %s" % (place, client))
    check(inside(place, screen), "the list reaches off the screen",
          "list %s, screen %s" % (place, screen))
    bars = [extents(b) for b in descendants(window)
            if b.getRoleName() == "scroll bar" and showing(b)]
    check(bars, "the list shows no scroll bar", "a long quotation in %s" % (place,))
    for bar in bars:
        check(inside(bar, client) and inside(bar, screen), "a scroll bar of the list is off view",
              "bar %s, client area %s, screen %s" % (bar, client, screen))
    print("desktop_outside: %r at %s inside %s, bars %s" % (name, place, client, bars))


def check_clear(upper, lower):
    _, pane = main_window()
    ux, uy, uw, uh = extents(child_window(pane, upper))
    lx, ly, lw, lh = extents(child_window(pane, lower))
    w = max(0, min(ux + uw, lx + lw) - max(ux, lx))
    h = max(0, min(uy + uh, ly + lh) - max(uy, ly))
    share = (w * h) / float(lw * lh)
    check(share <= 0.5, "%r covers most of %r" % (upper, lower), "%.0f%%" % (100 * share))
    print("desktop_outside: %r covers %.0f%% of %r" % (upper, 100 * share, lower))


def first_row(name):
    _, pane = main_window()
    window = child_window(pane, name)
    client = [c for c in window if c is not None]
    x, y, w, h = extents(client[0] if client else window)
    # Twelve rows of the slot and bay font make the window; the first row is the second.
    print(x + w // 3, y + (3 * h) // 20)


def free_point(list_name, side):
    _, pane = main_window()
    lx, ly, lw, lh = extents(child_window(pane, list_name))
    sx, sy, sw, sh = extents(child_window(pane, side))
    x = sx + sw + (lx + lw - sx - sw) // 2 if sx + sw < lx + lw - 20 else lx + lw // 2
    y = sy + sh + 20 if sy + sh + 20 < ly + lh - 20 else ly + lh // 2
    print(x, y)


def open_dialogs():
    return [c for c in application() if c is not None and c.getRoleName() == "dialog"
            and showing(c)]


def wait_dialog(wanted):
    for _ in range(50):
        dialogs = open_dialogs()
        if bool(dialogs) == wanted:
            if wanted:
                print("desktop_outside: dialog %r at %s" % (dialogs[0].name, extents(dialogs[0])))
            return
        time.sleep(0.1)
    check(False, "a dialog is open" if not wanted else "no dialog opened",
          [d.name for d in open_dialogs()])


def wait_frame(name, wanted):
    """Waits until a window of the main window whose name starts with `name` is open
    (`wanted`) or gone."""
    for _ in range(50):
        _, pane = main_window()
        if any(c is not None and c.getRoleName() == "frame" and showing(c)
               and c.name.strip().startswith(name) for c in pane) == wanted:
            return
        time.sleep(0.1)
    check(False, "%r is %s" % (name, "not open" if wanted else "still open"), "")


command = sys.argv[1]
if command == "places":
    places()
elif command == "inside":
    check_inside(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
elif command == "clear":
    check_clear(sys.argv[2], sys.argv[3])
elif command == "row":
    first_row(sys.argv[2])
elif command == "free":
    free_point(sys.argv[2], sys.argv[3])
elif command == "dialog":
    wait_dialog(True)
elif command == "nodialog":
    wait_dialog(False)
elif command == "gone":
    wait_frame(sys.argv[2], False)
elif command == "shown":
    wait_frame(sys.argv[2], True)
else:
    sys.exit("desktop_outside: unknown check " + command)
