"""Runs Windows programs under Wine for tests: one template prefix per test
run, and per test a copy of it with its own headless X server, HOME and
sound capture file.

Every process a session starts is ended by its own pid, and the session's
wineserver by `wineserver -k` on the session's own prefix.
"""
import contextlib
import os
import shutil
import signal
import subprocess
import time

WINE_OVERRIDES = "mscoree,mshtml=;winemenubuilder.exe=d"
DEFAULT_SCREEN = (1024, 768, 24)


def run_dir():
    path = os.environ.get("KFR_WINE_RUN")
    if not path:
        raise RuntimeError("KFR_WINE_RUN is not set (run the test through ctest)")
    return os.path.abspath(path)  # Wine takes only absolute prefixes


def wait_until(condition, timeout=30.0, interval=0.1, what="condition"):
    """Polls `condition` until it returns a true value, which is returned.
    Raises TimeoutError after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def _start_time(pid):
    """The kernel's start time of a process, to tell it from a later process
    that reuses its pid; None when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[19]
    except (OSError, IndexError):
        return None


def _record_pid(kind, pid):
    folder = os.path.join(run_dir(), "pids")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"{kind}-{pid}"), "w") as f:
        f.write(str(_start_time(pid)))


def _forget_pid(kind, pid):
    with contextlib.suppress(FileNotFoundError):
        os.remove(os.path.join(run_dir(), "pids", f"{kind}-{pid}"))


class XServer:
    """A headless X server on a free display, ended by pid."""

    def __init__(self, screen=DEFAULT_SCREEN):
        self.screen = screen
        self.proc = None
        self.display = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        w, h, d = self.screen
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{w}x{h}x{d}",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.proc.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        _record_pid("xvfb", self.proc.pid)
        return self

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if self.proc:
            _forget_pid("xvfb", self.proc.pid)


def _wine_env(prefix, display, home):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": prefix,
        "DISPLAY": display,
        "HOME": home,
        "WINEDEBUG": "-all",
        "WINEDLLOVERRIDES": WINE_OVERRIDES,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
    })
    env.pop("WINESERVER", None)
    return env


def _prefix_processes(prefix):
    """Pids of the processes whose environment names this prefix."""
    marker = b"WINEPREFIX=" + os.fsencode(prefix) + b"\0"
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit() or int(name) == os.getpid():
            continue
        try:
            with open(f"/proc/{name}/environ", "rb") as f:
                environ = f.read()
        except OSError:
            continue
        if environ.startswith(marker) or b"\0" + marker in environ:
            pids.append(int(name))
    return pids


def _stop_wineserver(env, timeout=60):
    """Ends the prefix's wineserver and every process of the prefix. A Wine
    process that outlives its server (one that started a fresh server while
    the old one went down) would keep the test's output pipe open, and ctest
    waits for that pipe: such processes are killed by their environment."""
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    with contextlib.suppress(subprocess.TimeoutExpired):
        subprocess.run(["wineserver", "-k"], env=env, timeout=timeout, **quiet)
    try:
        subprocess.run(["wineserver", "-w"], env=env, timeout=timeout, **quiet)
    except subprocess.TimeoutExpired:
        with contextlib.suppress(subprocess.TimeoutExpired):
            subprocess.run(["wineserver", "-k9"], env=env, timeout=timeout, **quiet)
    for pid in _prefix_processes(env["WINEPREFIX"]):
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.kill(pid, signal.SIGKILL)


def _boot_prefix(env, prefix, attempts=3):
    """wineboot, retried: a first boot now and then fails while other
    prefixes boot on the same machine."""
    log = os.path.join(run_dir(), "wineboot.log")
    for attempt in range(1, attempts + 1):
        with open(log, "a") as out:
            result = subprocess.run(["wineboot", "-i"], env=env, timeout=300,
                                    stdout=out, stderr=subprocess.STDOUT)
        if result.returncode == 0:
            return
        _stop_wineserver(env)
        shutil.rmtree(prefix, ignore_errors=True)
    raise RuntimeError(f"wineboot failed {attempts} times; see {log}")


def template_path():
    return os.path.join(run_dir(), "template")


def make_template():
    """Creates this run's template prefix: no Mono or Gecko prompts, no
    winemenubuilder, ALSA as the sound driver, and profile folders that are
    real folders inside the prefix instead of links to $HOME."""
    base = run_dir()
    prefix = template_path()
    home = os.path.join(base, "template-home")
    for path in (prefix, home):
        shutil.rmtree(path, ignore_errors=True)
    os.makedirs(home)
    with XServer() as x:
        env = _wine_env(prefix, x.display, home)
        try:
            _boot_prefix(env, prefix)
            subprocess.run(["wineserver", "-w"], env=env, timeout=120)
            for key, name, data in (
                    (r"HKCU\Software\Wine\Drivers", "Audio", "alsa"),
                    (r"HKCU\Software\Wine\DllOverrides", "winemenubuilder.exe", ""),
                    (r"HKCU\Software\Wine\DllOverrides", "mscoree", ""),
                    (r"HKCU\Software\Wine\DllOverrides", "mshtml", ""),
                    # Windows opens text files with Notepad; Wine's defaults
                    # know the file type but not the extension.
                    (r"HKCR\.txt", None, "txtfile")):
                value = ["/v", name] if name is not None else ["/ve"]
                subprocess.run(["wine", "reg", "add", key, *value, "/d", data, "/f"],
                               env=env, check=True, timeout=120,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            _stop_wineserver(env)
    users = os.path.join(prefix, "drive_c", "users")
    for user in os.listdir(users):
        for root, dirs, files in os.walk(os.path.join(users, user)):
            for name in dirs + files:
                path = os.path.join(root, name)
                # "template-home" starts with "template" too: compare whole folders.
                if os.path.islink(path) and not os.path.realpath(path).startswith(prefix + os.sep):
                    os.remove(path)
                    os.makedirs(path)
    shutil.rmtree(home, ignore_errors=True)
    open(os.path.join(prefix, ".kfr-ready"), "w").close()


def clean_run():
    """Ends whatever sessions of this run left behind (after a test was
    killed): their wineservers through their own prefixes, their X servers by
    pid, and removes the prefix copies."""
    base = run_dir()
    sessions = os.path.join(base, "sessions")
    if os.path.isdir(sessions):
        for name in os.listdir(sessions):
            prefix = os.path.join(sessions, name, "prefix")
            if os.path.isdir(prefix):
                _stop_wineserver(_wine_env(prefix, ":0", os.path.join(sessions, name, "home")), 20)
                shutil.rmtree(prefix, ignore_errors=True)
    pids = os.path.join(base, "pids")
    if os.path.isdir(pids):
        for name in os.listdir(pids):
            path = os.path.join(pids, name)
            with open(path) as f:
                recorded = f.read().strip()
            pid = int(name.split("-")[-1])
            if recorded and recorded == _start_time(pid):
                with contextlib.suppress(ProcessLookupError, PermissionError):
                    os.killpg(pid, signal.SIGKILL)
            os.remove(path)


class Session:
    """One test's Wine: a copy of the template prefix, an X server, a HOME
    whose ALSA default device writes into `sound_file`."""

    _counter = 0

    def __init__(self, name="session", screen=DEFAULT_SCREEN, keep_prefix=False):
        Session._counter += 1
        self.dir = os.path.join(run_dir(), "sessions", f"{name}-{os.getpid()}-{Session._counter}")
        self.prefix = os.path.join(self.dir, "prefix")
        self.home = os.path.join(self.dir, "home")
        self.sound_file = os.path.join(self.dir, "sound.wav")
        self.screen = screen
        self.keep_prefix = keep_prefix
        self.env = None
        self._x = None
        self._procs = []

    # --- lifetime ---------------------------------------------------------
    def __enter__(self):
        template = template_path()
        if not os.path.exists(os.path.join(template, ".kfr-ready")):
            raise RuntimeError("no template prefix: the wine_template fixture must run first")
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.home)
        subprocess.run(["cp", "-a", "--reflink=auto", template, self.prefix], check=True)
        with open(os.path.join(self.home, ".asoundrc"), "w") as f:
            f.write('pcm.!default { type plug; slave.pcm "capture" }\n'
                    f'pcm.capture {{ type file; slave.pcm "null"; file "{self.sound_file}"; format "wav" }}\n')
        self._x = XServer(self.screen).__enter__()
        self.env = _wine_env(self.prefix, self._x.display, self.home)
        self._boot()
        return self

    def _boot(self, attempts=3):
        """Starts the prefix's Wine with one program that ends at once. Now
        and then the first start in a fresh copy hangs on a loaded machine,
        and with it every program started beside it: that start is ended and
        made again, before any test's program is at stake."""
        for _ in range(attempts):
            try:
                subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, timeout=90,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                return
            except subprocess.TimeoutExpired:
                _stop_wineserver(self.env)
        raise RuntimeError(f"Wine did not start in {self.prefix} in {attempts} tries")

    def __exit__(self, *exc):
        for proc in self._procs:
            if proc.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
            _forget_pid("proc", proc.pid)
        _stop_wineserver(self.env)
        self._x.__exit__(*exc)
        if not self.keep_prefix:
            shutil.rmtree(self.prefix, ignore_errors=True)

    @property
    def display(self):
        return self._x.display

    # --- programs ---------------------------------------------------------
    def start(self, program, *args, cwd=None, env=None, stdout=None, stderr=None):
        """Starts a Windows program (a host path or a Windows path) under wine."""
        full_env = dict(self.env)
        full_env.update(env or {})
        proc = subprocess.Popen(["wine", program, *map(str, args)], cwd=cwd, env=full_env,
                                stdout=stdout, stderr=stderr, start_new_session=True)
        self._procs.append(proc)
        _record_pid("proc", proc.pid)
        return proc

    def wait(self, proc, timeout=120):
        """Exit code of a started program (as wine reports it: 0..255)."""
        try:
            return proc.wait(timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            raise TimeoutError(f"program did not end within {timeout} s")

    def run(self, program, *args, timeout=120, **kwargs):
        return self.wait(self.start(program, *args, **kwargs), timeout)

    def wine(self, *args, timeout=120, check=False):
        """Runs a Wine tool (reg, cmd, ...) and returns its CompletedProcess."""
        return subprocess.run(["wine", *map(str, args)], env=self.env, timeout=timeout,
                              capture_output=True, check=check)

    # --- files and drives ---------------------------------------------------
    def c_path(self, windows_path):
        """Host path of a path on drive C:."""
        rest = windows_path[3:] if windows_path[1:3] == ":\\" else windows_path
        return os.path.join(self.prefix, "drive_c", *rest.replace("\\", "/").split("/"))

    def map_cdrom(self, folder, letter="d"):
        """Makes a host folder the CD-ROM drive `letter`: (restarts the
        session's wineserver, as drive types are read at its start)."""
        link = os.path.join(self.prefix, "dosdevices", f"{letter}:")
        with contextlib.suppress(FileNotFoundError):
            os.remove(link)
        os.symlink(os.path.abspath(folder), link)
        self.reg_add(r"HKLM\Software\Wine\Drives", f"{letter}:", "cdrom")
        _stop_wineserver(self.env)

    # --- registry ------------------------------------------------------------
    def reg_query(self, key, name=None):
        """The data of a registry value as text, or None when the key or value
        is missing. `name` None asks for the default value."""
        args = ["reg", "query", key] + (["/v", name] if name is not None else ["/ve"])
        result = self.wine(*args)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) >= 2 and parts[1].startswith("REG_"):
                if name is None or parts[0].lower() == name.lower():
                    return parts[2] if len(parts) == 3 else ""
        return None

    def reg_add(self, key, name, data, kind="REG_SZ"):
        self.wine("reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f", check=True)

    # --- screen and input --------------------------------------------------
    def _x_tool(self, *args, timeout=30):
        result = subprocess.run(list(map(str, args)), env=self.env, timeout=timeout,
                                capture_output=True)
        return result

    def screenshot(self, path):
        """Saves the whole screen as PNG and returns the path."""
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.display],
                             capture_output=True, check=True, timeout=30)
        subprocess.run(["/usr/bin/convert", "xwd:-", f"png:{path}"], input=xwd.stdout,
                       check=True, timeout=30)
        return path

    def find_windows(self, name=None, cls=None):
        args = ["xdotool", "search", "--onlyvisible"]
        if name is not None:
            args += ["--name", name]
        elif cls is not None:
            args += ["--class", cls]
        out = self._x_tool(*args).stdout.decode().split()
        return [int(w) for w in out]

    def wait_window(self, name=None, cls=None, timeout=30):
        try:
            return wait_until(lambda: self.find_windows(name, cls), timeout,
                              what=f"window name={name!r} class={cls!r}")[0]
        except TimeoutError as error:
            # What ran instead tells a program that ended from one that hangs.
            running = sorted(" ".join(cmd)[:120] for cmd in wine_processes(self))
            raise TimeoutError(f"{error}; running: {running}") from None

    def window_title(self, window):
        return self._x_tool("xdotool", "getwindowname", window).stdout.decode("utf-8", "replace").rstrip("\n")

    def window_geometry(self, window):
        """(x, y, width, height) of a window on the screen."""
        out = self._x_tool("xdotool", "getwindowgeometry", "--shell", window).stdout.decode()
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def focus(self, window):
        self._x_tool("xdotool", "windowfocus", "--sync", window)

    def mouse_position(self):
        out = self._x_tool("xdotool", "getmouselocation", "--shell").stdout.decode()
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values.get("X", -1)), int(values.get("Y", -1))

    def mouse_move(self, x, y):
        # --sync waits for the pointer to arrive; asked to stay where it is,
        # it can wait for ever.
        if self.mouse_position() != (x, y):
            self._x_tool("xdotool", "mousemove", "--sync", x, y)

    def click(self, x, y, button=1):
        self.mouse_move(x, y)
        self._x_tool("xdotool", "click", button)

    def key(self, *keys):
        self._x_tool("xdotool", "key", *keys)

    def type_text(self, text):
        self._x_tool("xdotool", "type", "--delay", "50", text)


def windows_path(host_path):
    """The Windows name of a host path, through Wine's Z: drive."""
    return "Z:" + os.path.abspath(host_path).replace("/", "\\")


def scratch_dir(name):
    """An empty folder for a test's own files, kept after the run for
    inspection."""
    path = os.path.join(run_dir(), "scratch", name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def press_at(session, x, y, button=1):
    """Moves the pointer to (x, y) on the session's screen and presses
    `button` without releasing it."""
    session._x_tool("xdotool", "mousemove", "--sync", x, y, "mousedown", button)


def release_at(session, x, y, button=1):
    """Moves the pointer to (x, y) and releases `button`."""
    session._x_tool("xdotool", "mousemove", "--sync", x, y, "mouseup", button)


def wine_process_table(session):
    """(pid, command line as Wine shows it) of the session's running
    processes, found by the session's prefix in their environment."""
    found = []
    for pid in _prefix_processes(session.prefix):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                cmd = [a.decode("utf-8", "replace") for a in f.read().split(b"\0") if a]
        except OSError:
            continue
        if cmd:
            found.append((pid, cmd))
    return found


def wine_processes(session):
    """Command lines, as Wine shows them, of the session's running processes."""
    return [cmd for _, cmd in wine_process_table(session)]
