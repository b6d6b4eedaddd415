"""The real device window under Xvfb for the access tests: a display with a window manager, the
accessibility bus, a generated music library, kelo and its AT-SPI tree, keys typed into it.

Runs inside a private session bus (dbus-run-session), which the accessibility bus and kelo-music
join. Every wait is bounded and generous; nothing depends on the machine's speed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Debian's AT-SPI bindings, imported once the accessibility bus runs (importing connects to it).
sys.path.insert(0, "/usr/lib/python3/dist-packages")
pyatspi = None
GLib = None

WAIT = 30.0
START_WAIT = 60.0
# What a screen reader reads of a page: its texts and its controls.
CONTROL_ROLES = ("push button", "check box", "page tab", "slider")
READ_ROLES = ("heading", "label") + CONTROL_ROLES


class Failure(Exception):
    pass


def pump():
    """Delivers the AT-SPI events that have arrived to their listeners."""
    if GLib is None:
        return
    context = GLib.MainContext.default()
    while context.pending():
        try:
            context.iteration(False)
        except Exception:  # an event of an object that went away
            pass


def wait_for(what, condition, limit=WAIT):
    """condition()'s first true value, polled until `limit` seconds pass."""
    deadline = time.monotonic() + limit
    while True:
        pump()
        try:
            value = condition()
        except Failure:
            raise
        except Exception:  # the tree changes under us while pages come and go
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.1)


def make_song(path, seconds, title, artist, album, number):
    tags = 'title="%s",artist="%s",album="%s",track-number=(uint)%d' % (title, artist, album,
                                                                         number)
    # gst-launch joins its arguments and parses them again: the value is quoted once more.
    subprocess.run(
        ["gst-launch-1.0", "-q", "audiotestsrc", "num-buffers=%d" % int(seconds * 10),
         "samplesperbuffer=4410", "wave=sine", "volume=0.1", "!",
         "audio/x-raw,rate=44100,channels=2", "!", "audioconvert", "!", "taginject",
         'tags="%s"' % tags.replace('"', '\\"'), "!", "flacenc", "!", "filesink", "location=" + path],
        check=True, timeout=60)


class DeviceWindow:
    """kelo on its own X display, read through AT-SPI. Use as a context manager."""

    def __init__(self, kelo, kelo_music, songs=(), language="C.UTF-8", languages=None):
        """`language` is the locale (LANG), `languages` the UI languages (LANGUAGE)."""
        self.kelo = kelo
        self.kelo_music = kelo_music
        self.songs = songs
        self.language = language
        self.languages = languages
        self.processes = []
        self.events = []

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="kelo-access-")
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        if exc and exc[0] is not None and os.path.exists(os.path.join(self.dir, "kelo.log")):
            sys.stderr.write(open(os.path.join(self.dir, "kelo.log")).read()[-4000:])
        shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def _spawn(self, args, env=None, **kw):
        # What the test starts ends with it, also when the test is killed outright.
        process = subprocess.Popen(["setpriv", "--pdeathsig", "TERM"] + args, env=env,
                                   stdout=subprocess.DEVNULL,
                                   stderr=kw.pop("stderr", subprocess.DEVNULL), **kw)
        self.processes.append(process)
        return process

    def _start(self):
        library = os.path.join(self.dir, "music")
        os.makedirs(library)
        for i, (title, artist, album, seconds) in enumerate(self.songs):
            make_song(os.path.join(library, "%02d.flac" % (i + 1)), seconds, title, artist,
                      album, i + 1)
        read, write = os.pipe()
        # -noreset: a server that resets whenever its last client leaves refuses the clients that
        # connect meanwhile.
        self._spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", "-noreset"], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as pipe:
            display = pipe.readline().strip()
        if not display:
            raise Failure("Xvfb did not start")
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"):
            env.pop(name, None)
        runtime = os.path.join(self.dir, "runtime")
        os.makedirs(runtime, mode=0o700)
        env.update({
            "DISPLAY": ":" + display,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
            "XDG_CACHE_HOME": os.path.join(self.dir, "cache"),
            "XDG_DATA_HOME": os.path.join(self.dir, "data"),
            "HOME": self.dir,
            "LANG": self.language,
        })
        if self.languages:
            env["LANGUAGE"] = self.languages
        self.env = env
        self._spawn(["openbox"], env=env)
        wait_for("the window manager", lambda: subprocess.run(
            ["wmctrl", "-m"], env=env, capture_output=True, timeout=20).returncode == 0)
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
        os.environ.update(DISPLAY=env["DISPLAY"], XDG_RUNTIME_DIR=runtime)
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
             "--method", "org.a11y.Bus.GetAddress"], capture_output=True, timeout=20).returncode == 0)
        global pyatspi, GLib
        import pyatspi
        from gi.repository import Atspi, GLib
        kelo_env = dict(env)
        kelo_env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "KELO_LIBRARY": library,
            "KELO_MUSIC_BIN": self.kelo_music,
            "KELO_MUSIC_SINK": "fakesink sync=true",
        })
        self.log = open(os.path.join(self.dir, "kelo.log"), "w")
        self.process = self._spawn([self.kelo], env=kelo_env, stderr=self.log)
        # Reading as Orca does: every event's object is read at once, also while it is still
        # coming onto the screen, and (below) what is read is kept (names, roles, states) and
        # follows only the changes the bindings are told of.
        def read_at_once(event):
            try:
                event.source.getState()
                event.source.getRole()
            except Exception:  # the source went away
                pass
        pyatspi.Registry.registerEventListener(read_at_once, "object:state-changed",
                                               "object:property-change", "object:children-changed")
        # A loaded machine takes its time to start a GUI, as long as the window tests allow.
        self.app = wait_for("kelo on the accessibility bus", self._find_app, limit=START_WAIT)
        # The bindings keep what they read of kelo, as Orca's do.
        self.app.set_cache_mask(Atspi.Cache.DEFAULT)
        self.frame = wait_for("the device window", lambda: self._child(self.app, "frame"),
                              limit=START_WAIT)

    def _find_app(self):
        if self.process.poll() is not None:
            raise Failure("kelo ended with status %d" % self.process.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == "kelo":
                return app
        return None

    @staticmethod
    def _child(node, role):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None and child.getRoleName() == role:
                return child
        return None

    def nodes(self):
        """Every visible accessible of the window, in the tree's order (reading order); also those
        scrolled out of view."""
        found = []

        def walk(node):
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is None:
                    continue
                if child.getState().contains(pyatspi.STATE_VISIBLE):
                    found.append(child)
                walk(child)

        walk(self.frame)
        return found

    def reading(self, roles=READ_ROLES):
        """(role, name) of every visible node a screen reader reads, in reading order."""
        return [(n.getRoleName(), n.name) for n in self.nodes() if n.getRoleName() in roles]

    def duplicates(self):
        """The names that more than one visible control carries."""
        names = [name for role, name in self.reading(CONTROL_ROLES)]
        return sorted({name for name in names if names.count(name) > 1})

    def listen(self, *types):
        """Records AT-SPI events of these types from now on in `events`, as (type, name, role,
        detail1)."""
        def record(event):
            try:
                self.events.append((event.type, event.source.name, event.source.getRoleName(),
                                    event.detail1))
            except Exception:  # the source went away
                pass
        pyatspi.Registry.registerEventListener(record, *types)

    def told(self, kind, name, value):
        """Whether an event of `kind` (e.g. "object:state-changed:checked") came from `name` with
        detail `value`."""
        return any(t == kind and n == name and d == value for t, n, _, d in self.events)

    def states(self, name, role):
        """The states of the visible node of `role` named `name`, as AT-SPI state names."""
        node = self.find(name, role)
        if node is None:
            raise Failure("no %s named %r" % (role, name))
        state = node.getState()
        return {s for s in ("checked", "indeterminate", "selected", "selectable", "checkable",
                            "showing", "focused")
                if state.contains(getattr(pyatspi, "STATE_" + s.upper()))}

    def act(self, name, role, action):
        """Runs the named action (Press, Toggle, ...) of the visible node of `role`; tried again
        while the tree changes under it."""
        def done():
            node = self.find(name, role)
            if node is None:
                return False
            actions = node.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            if action not in names:
                raise Failure("%r has no %s action, only %r" % (name, action, names))
            return actions.doAction(names.index(action))
        wait_for("the %s action of a %s named %r" % (action, role, name), done)

    def menu_items(self, keys):
        """Opens the device's menu with a right click, walks it with `keys` (the first Down
        enters it, Right opens a submenu) and returns the names of the items of the menu the
        focus ends in, as a screen reader is told them: menus are popups, which AT-SPI reaches
        through the focus."""
        self.activate_window()
        focused = []

        def record(event):
            if event.detail1 == 1:
                focused.append(event.source)
        pyatspi.Registry.registerEventListener(record, "object:state-changed:focused")
        try:
            windows = lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                env=self.env, capture_output=True, text=True).stdout.split()
            window = wait_for("the window on the display", lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--name", "^Kelo HD$"], env=self.env,
                capture_output=True, text=True).stdout.split())[0]
            shown = len(windows())
            subprocess.run(["xdotool", "mousemove", "--window", window, "150", "300", "click",
                            "3"], env=self.env, check=True, timeout=20)
            wait_for("the menu", lambda: len(windows()) > shown)
            for key in keys:
                before = len(focused)
                self.key(key)
                wait_for("the focus to move after %s" % key, lambda: len(focused) > before)
            menu = focused[-1].parent
            items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
            return [item.name for item in items if item.getRoleName() == "menu item"]
        finally:
            pyatspi.Registry.deregisterEventListener(record, "object:state-changed:focused")
            for _ in range(3):
                self.key("Escape")

    def controls(self, role="push button"):
        """(name, description) of every showing node of `role`, in order."""
        return [(n.name, n.description) for n in self.nodes() if n.getRoleName() == role]

    def names(self, role="push button"):
        return [name for name, _ in self.controls(role)]

    def find(self, name, role="push button"):
        for node in self.nodes():
            if node.getRoleName() == role and node.name == name:
                return node
        return None

    def press(self, name, role="push button"):
        self.act(name, role, "Press")

    def focused(self):
        """The control with the keyboard focus. The window's own panes keep a stale focused state
        once a control took the focus, so only controls count."""
        for node in self.nodes():
            if node.getRoleName() in CONTROL_ROLES and node.getState().contains(
                    pyatspi.STATE_FOCUSED):
                return node
        return None

    def focused_name(self):
        node = self.focused()
        return node.name if node is not None else None

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], env=self.env, check=True,
                       timeout=20)

    def activate_window(self):
        window = wait_for("the window on the display", lambda: subprocess.run(
            ["xdotool", "search", "--name", "^Kelo HD$"], env=self.env, capture_output=True,
            text=True).stdout.split())
        subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], env=self.env,
                       timeout=20)
        wait_for("the window to take the keyboard",
                 lambda: self.frame.getState().contains(pyatspi.STATE_ACTIVE))


def player_property(name):
    """A property of kelo-music's MPRIS player on the session bus, as gdbus prints it."""
    out = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.mpris.MediaPlayer2.kelo", "--object-path",
         "/org/mpris/MediaPlayer2", "--method", "org.freedesktop.DBus.Properties.Get",
         "org.mpris.MediaPlayer2.Player", name], capture_output=True, text=True, timeout=20)
    return out.stdout if out.returncode == 0 else ""


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(cases):
    """Runs each named case; prints one line per case and exits 1 when any failed."""
    failed = 0
    for name, case in cases:
        try:
            case()
            print("PASS", name)
        except Exception as error:  # report every case, then fail
            failed += 1
            print("FAIL %s: %s" % (name, error))
    sys.exit(1 if failed else 0)


TIME_AND_DATE = re.compile(r"^\d{1,2}:\d{2}.*, .+\.")
TIME = re.compile(r"^\d{1,2}:\d{2}")
