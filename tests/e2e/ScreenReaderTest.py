#!/usr/bin/python3
"""The game through the stack a blind player uses: a private D-Bus session, the AT-SPI bus and
registry, the program on its own Xvfb, driven with pyatspi as a screen reader drives it. The
display and the bus are the tests' private session, started by zorvak_session.

Usage: ScreenReaderTest.py <path to zorvak> <path to zorvak_session>. Exits 0 when every check
holds, 1 otherwise."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# A reader's call that has not answered within this has blocked: an action that waited for the
# window it opens to close would wait for ever, nothing closing it meanwhile. Far above any
# delay a loaded machine gives an answer.
ACTION_BOUND = 20.0


def missing_tools():
    missing = [tool for tool in ("Xvfb", "xdotool", "dbus-daemon") if not shutil.which(tool)]
    if not os.access(BUS_LAUNCHER, os.X_OK):
        missing.append(BUS_LAUNCHER)
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401  (only whether it is there)
    except (ImportError, ValueError) as error:
        missing.append("pyatspi (%s)" % error)
    return missing


def launcher_reader_options():
    """The launcher's switches that tell it a screen reader runs, where its release takes them:
    at-spi2-core up to 2.56 takes --a11y=1 and --screen-reader=1; 2.62 stops at either with its
    usage, which still names them. Tried with a session bus that is not there: a launcher that
    takes them gets as far as the bus and ends there."""
    import resource
    options = ["--a11y=1", "--screen-reader=1"]
    with tempfile.TemporaryDirectory() as nowhere:
        env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(nowhere, "no-bus"))
        said = subprocess.run([BUS_LAUNCHER] + options, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=30,
                              preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_CORE, (0, 0))).stdout
    return [] if b"usage:" in said else options


class Session:
    """The tests' private session (Xvfb and a session bus), the accessibility bus on it, and the
    program. Each helper runs in a process group of its own, which stop() ends."""

    def __init__(self, program, launcher):
        self.program = program
        self.launcher = launcher
        self.home = tempfile.mkdtemp(prefix="zorvak-reader-")
        self.groups = []
        self.game = None
        self.game_log = os.path.join(self.home, "game.log")

    def start_helper(self, argv, env=None, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL):
        process = subprocess.Popen(argv, env=env, stdin=stdin, stdout=stdout, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        self.groups.append(process)
        return process

    def read_lines(self, pipe, what, timeout=60):
        """What a helper prints up to its first empty line, within the timeout."""
        import select
        deadline = time.monotonic() + timeout
        data = b""
        while b"\n\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([pipe], [], [], left)[0]:
                raise RuntimeError("%s printed nothing within %d s" % (what, timeout))
            chunk = os.read(pipe.fileno(), 4096)
            if not chunk:
                raise RuntimeError("%s ended before it printed" % what)
            data += chunk
        return data.split(b"\n\n")[0].decode().splitlines()

    def start(self):
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY",
                     "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            env.pop(name, None)
        # The session lasts while its standard input stays open.
        session = self.start_helper([self.launcher, "--bus", "--screen", "800x600"], env, stdout=subprocess.PIPE,
                                    stdin=subprocess.PIPE)
        for line in self.read_lines(session.stdout, "zorvak_session"):
            name, _, value = line.partition("=")
            if not name.startswith("ZORVAK_"):
                env[name] = value
        # Qt finds the display by itself, as on a player's desktop.
        env.pop("QT_QPA_PLATFORM", None)
        # The accessibility bus, told that a screen reader runs. Nothing may ask for it before
        # the launcher holds its name: the session bus would start another, told nothing.
        self.start_helper([BUS_LAUNCHER, "--launch-immediately"] + launcher_reader_options(), env)
        self.await_screen_reader_bus(env["DBUS_SESSION_BUS_ADDRESS"])
        self.env = env
        os.environ.update(env)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS"):
            os.environ.pop(name, None)

    @staticmethod
    def await_screen_reader_bus(address, timeout=10):
        from gi.repository import Gio, GLib
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        deadline = time.monotonic() + timeout
        while True:
            owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                  Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
            if owned:
                break
            if time.monotonic() > deadline:
                raise RuntimeError("the accessibility bus launcher took no name within %d s" % timeout)
            time.sleep(0.05)
        # As Orca does when it starts, with the switches this release of the bus has (2.62 keeps
        # only IsEnabled).
        status = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "GetAll",
                               GLib.Variant("(s)", ("org.a11y.Status",)), None, Gio.DBusCallFlags.NONE, 2000,
                               None).unpack()[0]
        switches = [name for name in ("IsEnabled", "ScreenReaderEnabled") if name in status]
        if "IsEnabled" not in switches:
            raise RuntimeError("the accessibility bus has no IsEnabled switch: %s" % sorted(status))
        for name in switches:
            bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                          GLib.Variant("(ssv)", ("org.a11y.Status", name, GLib.Variant("b", True))), None,
                          Gio.DBusCallFlags.NONE, 2000, None)
        bus.close_sync(None)

    def start_game(self):
        with open(self.game_log, "w") as log:
            self.game = subprocess.Popen([self.program], env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                         start_new_session=True)
            self.groups.append(self.game)

    def game_output(self):
        try:
            with open(self.game_log) as log:
                return log.read()
        except OSError:
            return ""

    def focus_window(self, title):
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % title, "windowfocus"],
                       env=self.env, timeout=10, check=False)

    def key(self, keysym):
        subprocess.run(["xdotool", "key", keysym], env=self.env, timeout=10, check=False)

    def stop(self):
        for process in reversed(self.groups):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                    process.wait(timeout=3)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    try:
                        os.killpg(process.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
            # Helpers started by those in the group (the accessibility bus, the registry) go too.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        shutil.rmtree(self.home, ignore_errors=True)


class Reader:
    """What a screen reader does: finds the program on the accessibility bus, listens to its
    events and calls its actions."""

    def __init__(self, session):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        import pyatspi
        self.pyatspi = pyatspi
        self.context = GLib.MainContext.default()
        # A blocked call is measured, not cut short at Atspi's 0.8 s.
        Atspi.set_timeout(int(ACTION_BOUND * 1000) + 5000, 15000)
        self.session = session
        self.events = []
        for kind in ("object:state-changed:focused", "focus:", "object:state-changed:checked"):
            pyatspi.Registry.registerEventListener(self.record, kind)
        self.app = None

    def record(self, event):
        try:
            source = event.source
            cell = None
            if source.getRole() == self.pyatspi.ROLE_TABLE_CELL:
                grid = source.parent.queryTable()
                index = source.getIndexInParent()
                cell = (grid.getRowAtIndex(index), grid.getColumnAtIndex(index))
            self.events.append((event.type, source.getRole(), source.name, event.detail1, cell))
        except Exception as error:  # a source gone meanwhile
            self.events.append((event.type, None, str(error), event.detail1, None))

    def settle(self, target):
        """Takes in every event the program sent before it answers a call on target: the
        program answers calls in turn with sending its events, so none of those comes later."""
        target.getState()
        while self.context.iteration(False):
            pass

    def wait(self, condition, what, timeout=10):
        end = time.monotonic() + timeout
        while True:
            while self.context.iteration(False):
                pass
            if condition():
                return
            if time.monotonic() > end:
                # what may be a function: a message made at the time, with the events seen by then
                raise AssertionError("not within %d s: %s" % (timeout, what() if callable(what) else what))
            time.sleep(0.05)

    def find_app(self, name, timeout=20):
        def found():
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == name:
                    self.app = app
                    return True
            return False
        self.wait(found, "an application named %r on the accessibility bus" % name, timeout)
        return self.app

    def windows(self):
        return [window for window in self.app if window is not None]

    def showing_window(self, name):
        for window in self.windows():
            if window.name == name and window.getState().contains(self.pyatspi.STATE_SHOWING):
                return window
        return None

    def find(self, root, role, name):
        """The first of role (a pyatspi.ROLE_ value: the names differ between AT-SPI releases)
        and name below root, cells of tables left out."""
        if root.getRole() == role and root.name == name:
            return root
        if root.getRole() == self.pyatspi.ROLE_TABLE:
            return None
        for child in root:
            if child is not None:
                found = self.find(child, role, name)
                if found is not None:
                    return found
        return None

    def act(self, target, action=0):
        """Calls an action as a reader does; it must return at once."""
        what = "%s %r" % (target.getRoleName(), target.name)
        start = time.monotonic()
        try:
            target.queryAction().doAction(action)
        except Exception as error:
            raise Failure("the action of %s did not answer within %d s, it blocks: %s"
                          % (what, ACTION_BOUND, error))
        took = time.monotonic() - start
        check(took < ACTION_BOUND, "the action of %s answered in %.3f s" % (what, took))
        return took

    def state(self, target, state):
        return target.getState().contains(state)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)
    print("ok:", message)


def board_rows(table):
    cells = table.queryTable()
    return [[cells.getAccessibleAt(row, col).name for col in range(cells.nColumns)] for row in range(cells.nRows)]


def blank_of(rows):
    for row, names in enumerate(rows):
        for col, name in enumerate(names):
            if name == "":
                return row, col
    raise Failure("no blank cell on the board: %r" % rows)


def run(session):
    reader = Reader(session)
    atspi = reader.pyatspi
    session.start_game()
    app = reader.find_app("Zorvak")
    main = reader.find(app, atspi.ROLE_FRAME, "Zorvak")
    # What a window manager does: the shown window takes the keyboard, and becomes active.
    session.focus_window("Zorvak")
    reader.wait(lambda: reader.state(main, atspi.STATE_ACTIVE), "the main window active")
    check(main is not None, "the main window is a frame named Zorvak")
    names = [child.name for child in main]
    check(names[:4] == ["Zorvak", "Čas:", "000", "Nová hra"] and names[-6:] == [
        "Pauza", "Obtížnost", "Nejlepší...", "Nápověda", "About...", "Konec"],
        "the main window reads top to bottom: %r" % names)
    # A widget the window never shows would be there unshown.
    check(all(reader.state(child, atspi.STATE_SHOWING) for child in main),
          "never-shown widgets are not there: %r" % [child.name for child in main if not reader.state(child, atspi.STATE_SHOWING)])

    # The focus that the window's activation gave is told first: told late, it would pass for
    # the new game's announcement below.
    focused = lambda: [e for e in reader.events if e[0] == "object:state-changed:focused" and e[3] == 1]
    reader.wait(focused, lambda: "the focus told when the window became active; events %r" % reader.events)
    reader.settle(main)

    # A new game through the button's action: the blank's cell takes the focus, saying what
    # has begun, and the pause wakes up.
    reader.events.clear()
    reader.act(reader.find(main, atspi.ROLE_PUSH_BUTTON, "Nová hra"))
    pause = reader.find(main, atspi.ROLE_CHECK_BOX, "Pauza")
    reader.wait(lambda: reader.state(pause, atspi.STATE_SENSITIVE), "Pauza enabled")
    table = reader.find(main, atspi.ROLE_TABLE, "Hrací pole")
    announced = focused
    reader.wait(lambda: announced() and announced()[-1][1:3] == (atspi.ROLE_TABLE_CELL, ""),
                lambda: "the blank's cell focused for the new game; events %r" % reader.events)
    rows = board_rows(table)
    blank = blank_of(rows)
    check(announced()[-1][4] == blank, "the new game's announcement is the blank's cell, %r" % (blank,))
    said = table.queryTable().getAccessibleAt(*blank).description
    check(said == "Nová hra, 4 × 4", "it says what has begun: %r" % said)

    # A real arrow key moves a tile: the cell it lands in takes the focus.
    size = len(rows)
    blank = blank_of(rows)
    key, source = ("Left", (blank[0], blank[1] + 1)) if blank[1] + 1 < size else ("Right", (blank[0], blank[1] - 1))
    tile = rows[source[0]][source[1]]
    reader.events.clear()
    session.key(key)
    reader.wait(lambda: any(e[0] == "object:state-changed:focused" and e[1] == atspi.ROLE_TABLE_CELL and e[3] == 1
                            and e[2] == tile and e[4] == blank for e in reader.events),
                lambda: "the cell tile %s moved into taking the focus; events %r" % (tile, reader.events))
    moved = table.queryTable().getAccessibleAt(*blank)
    check(moved.name == tile and reader.state(moved, atspi.STATE_FOCUSED),
          "the arrow key moved tile %s and its cell is focused" % tile)

    # The pause toggle tells of itself; the hidden flag behind it tells nothing.
    reader.events.clear()
    reader.act(pause, 0)
    reader.wait(lambda: reader.state(pause, atspi.STATE_CHECKED), "Pauza checked")
    reader.act(pause, 0)
    reader.wait(lambda: not reader.state(pause, atspi.STATE_CHECKED), "Pauza unchecked")
    checked = lambda: [e for e in reader.events if e[0] == "object:state-changed:checked"]
    reader.wait(lambda: [e[3] for e in checked() if e[2] == "Pauza"] == [1, 0],
                lambda: "Pauza telling it was checked, then unchecked; events %r" % reader.events)
    reader.settle(pause)
    checked = checked()
    check(all(e[1] == atspi.ROLE_CHECK_BOX and e[2] == "Pauza" for e in checked),
          "only the pause toggle tells of its checked state: %r" % checked)

    # The best players: opened and closed through actions only, read as a table.
    reader.act(reader.find(main, atspi.ROLE_PUSH_BUTTON, "Nejlepší..."))
    reader.wait(lambda: reader.showing_window("Nejlepší hráči") is not None, "the best-players window shown")
    best = reader.showing_window("Nejlepší hráči")
    scores = reader.find(best, atspi.ROLE_TABLE, "Nejlepší hráči")
    check(scores is not None, "the best players are a table")
    grid = scores.queryTable()
    headers = [grid.getColumnDescription(col) for col in range(grid.nColumns)]
    check(headers == ["Obtížnost:", "Jméno:", "Čas:"], "its columns: %r" % headers)
    check(board_rows(scores) == [["Lehká", "Anonymní", "999"], ["Střední", "Anonymní", "999"],
                                 ["Těžká", "Anonymní", "999"]], "its rows: %r" % board_rows(scores))
    reader.act(reader.find(best, atspi.ROLE_PUSH_BUTTON, "Zavřít"))
    reader.wait(lambda: reader.showing_window("Nejlepší hráči") is None, "the best-players window closed")
    check(True, "the best-players window closes through its close action")

    # Help and about keep their close buttons.
    for button, window in (("Nápověda", "Nápověda"), ("About...", "About...")):
        reader.act(reader.find(main, atspi.ROLE_PUSH_BUTTON, button))
        reader.wait(lambda: reader.showing_window(window) is not None, "the %s window shown" % window)
        reader.act(reader.find(reader.showing_window(window), atspi.ROLE_PUSH_BUTTON, "Zavřít"))
        reader.wait(lambda: reader.showing_window(window) is None, "the %s window closed" % window)
        check(True, "%s opens and closes through actions" % window)

    # The drop-down: a group of radio buttons; a choice makes the board 3 x 3, announced.
    reader.act(reader.find(main, atspi.ROLE_PUSH_BUTTON, "Obtížnost"))
    reader.wait(lambda: reader.showing_window("Obtížnost") is not None, "the drop-down shown")
    group = reader.find(reader.showing_window("Obtížnost"), atspi.ROLE_PANEL, "Obtížnost")
    check(group is not None, "the drop-down holds a group named Obtížnost")
    choices = [(child.getRole(), child.name, reader.state(child, atspi.STATE_CHECKED)) for child in group]
    check(choices == [(atspi.ROLE_RADIO_BUTTON, "Lehká", False), (atspi.ROLE_RADIO_BUTTON, "Střední", True),
                      (atspi.ROLE_RADIO_BUTTON, "Těžká", False)], "its choices: %r" % choices)
    reader.events.clear()
    reader.act(group[0])
    reader.wait(lambda: reader.showing_window("Obtížnost") is None, "the drop-down closed")
    reader.wait(lambda: table.queryTable().nRows == 3, "a 3 x 3 board")
    reader.wait(lambda: announced() and announced()[-1][1:3] == (atspi.ROLE_TABLE_CELL, ""),
                lambda: "the blank's cell focused for the new size; events %r" % reader.events)
    blank = blank_of(board_rows(table))
    said = table.queryTable().getAccessibleAt(*blank).description
    check(said == "Nová hra, 3 × 3", "choosing Lehká during a game starts a 3 x 3 one, announced once: %r" % said)
    check(len(announced()) == 1, "one announcement for the new size and game: %r" % announced())

    reader.act(reader.find(main, atspi.ROLE_PUSH_BUTTON, "Konec"))
    end = time.monotonic() + 10
    while session.game.poll() is None and time.monotonic() < end:
        time.sleep(0.05)
    check(session.game.poll() == 0, "Konec ends the program")
    return 0


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    missing = missing_tools()
    if missing:
        print("FAIL: missing for the screen-reader test:", ", ".join(missing))
        return 1
    session = Session(sys.argv[1], sys.argv[2])
    try:
        session.start()
        return run(session)
    except Failure as failure:
        print("FAIL:", failure)
        print("program output:\n" + session.game_output())
        return 1
    except Exception:
        traceback.print_exc()
        print("program output:\n" + session.game_output())
        return 1
    finally:
        session.stop()


if __name__ == "__main__":
    sys.exit(main())
