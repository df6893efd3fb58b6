"""What the end-to-end tests share: an X server with a tray host, the processes a test started
(ended by their own ids), xdotool and waiting helpers, and screenshots."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

started = []  # processes this test started, ended by their own ids
cleanup = []


def start(args, **kw):
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kw)
    started.append(p)
    return p


def stop_all():
    for p in reversed(started):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
    for step in cleanup:
        step()


def fail(text):
    print("FAIL:", text, file=sys.stderr)
    # A helper that died on the way usually tells why.
    for p in started:
        if p.poll() is not None:
            print(f"  {os.path.basename(p.args[0])} ended with {p.returncode}: "
                  f"{p.stderr.read().decode(errors='replace').strip()}", file=sys.stderr)
    raise SystemExit(1)


def xdotool(env, *args, check=True):
    r = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True)
    if check and r.returncode != 0:
        fail(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
    return r.stdout.strip()


def wait_for(what, probe, timeout=30.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    fail(f"timed out waiting for {what}")


def visible_window(env, name):
    out = xdotool(env, "search", "--onlyvisible", "--name", f"^{name}$", check=False)
    return out.split()[0] if out else None


def window_geometry(env, window):
    """(left, top, width, height) of a window on the screen, from xwininfo."""
    out = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True,
                         text=True).stdout
    values = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    try:
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))
    except (KeyError, ValueError):
        return None


def focus_and_type(env, window, *steps):
    xdotool(env, "windowfocus", "--sync", window)
    for kind, value in steps:
        if kind == "type":
            xdotool(env, "type", "--delay", "30", value)
        else:
            xdotool(env, "key", "--delay", "60", value)
        time.sleep(0.15)


def click_at(env, x, y):
    xdotool(env, "mousemove", "--sync", str(x), str(y))
    time.sleep(0.2)
    xdotool(env, "click", "1")
    time.sleep(0.3)


def screenshot(env, path, window="root"):
    subprocess.run(["import", "-window", window, path], env=env, check=True)


def temp_home():
    home = tempfile.mkdtemp(prefix="ormbel-e2e-")
    cleanup.append(lambda: shutil.rmtree(home, ignore_errors=True))
    return home


def x_server(width=1280, height=1024):
    """Starts Xvfb on a free display and trayer as its notification area; returns the
    environment for programs on it and the tray host's window id."""
    read_fd, write_fd = os.pipe()
    xvfb = start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24",
                  "-nolisten", "tcp"], pass_fds=(write_fd,))
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = ":" + f.readline().strip()
    if xvfb.poll() is not None:
        fail("Xvfb did not start")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)

    start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
           "--height", "28", "--SetDockType", "true", "--transparent", "false"], env=env)
    trayer = wait_for("the tray host",
                      lambda: xdotool(env, "search", "--class", "trayer", check=False))
    return env, trayer.split()[0]


def tray_has_icon(env, trayer):
    out = subprocess.run(["xwininfo", "-children", "-id", trayer], env=env,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        line = line.strip()
        if line.endswith("children:") or line.endswith("child:"):
            return int(line.split()[0]) > 0
    return False


def program_output(program):
    """What an ended program wrote to its error stream."""
    if program.poll() is None:
        return ""
    return program.stderr.read().decode(errors="replace")
