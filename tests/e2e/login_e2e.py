#!/usr/bin/env python3
"""The first run as a user meets it: a fresh installation shows the login window; a new user is
added through it, signs in, and the main window and the tray icon appear.

Runs the real program under Xvfb with trayer as the notification area, types with xdotool,
checks the tables with sqlite3 and keeps a screenshot of the screen."""
import argparse
import os
import shutil
import signal
import sqlite3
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


def fail(text):
    print("FAIL:", text, file=sys.stderr)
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


def focus_and_type(env, window, *steps):
    xdotool(env, "windowfocus", "--sync", window)
    for kind, value in steps:
        if kind == "type":
            xdotool(env, "type", "--delay", "30", value)
        else:
            xdotool(env, "key", "--delay", "60", value)
        time.sleep(0.15)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--screenshot", required=True)
    args = ap.parse_args()

    home = tempfile.mkdtemp(prefix="ormbel-e2e-")
    cleanup.append(lambda: shutil.rmtree(home, ignore_errors=True))
    # Xvfb picks a free display and tells it through the pipe.
    read_fd, write_fd = os.pipe()
    xvfb = start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp"], pass_fds=(write_fd,))
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = ":" + f.readline().strip()
    if xvfb.poll() is not None:
        fail("Xvfb did not start")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)

    start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
           "--height", "28", "--SetDockType", "true", "--transparent", "false"], env=env)
    trayer = wait_for("the tray host", lambda: xdotool(env, "search", "--class", "trayer", check=False))
    trayer = trayer.split()[0]

    program = start([args.program, "--home", home], env=env)
    login = wait_for("the login window", lambda: visible_window(env, "frmOpass"))
    time.sleep(0.5)
    subprocess.run(["import", "-window", "root", args.screenshot.replace(".png", "_window.png")],
                   env=env, check=True)
    if not os.path.exists(os.path.join(home, "ormbeldb.sqlite")):
        fail("the fresh installation has no database")

    # The user list's last row "<New User>", typed and left, opens the new-user window.
    focus_and_type(env, login, ("type", "<New User>"), ("key", "Tab"))
    new_user = wait_for("the new-user window", lambda: visible_window(env, "frmNewUser"))
    focus_and_type(env, new_user, ("type", "alice"), ("key", "Tab"), ("type", "Alice Example"),
                   ("key", "Tab"), ("type", "s3cret"), ("key", "Tab"), ("type", "s3cret"),
                   ("key", "Return"))
    wait_for("the new-user window to close", lambda: not visible_window(env, "frmNewUser"))

    db = os.path.join(home, "ormbeldb.sqlite")
    with sqlite3.connect(db) as con:
        rows = con.execute("SELECT user, realname, password FROM opass").fetchall()
    if len(rows) != 1 or rows[0][0] != "alice" or rows[0][1] != "Alice Example":
        fail(f"opass after adding the user: {rows}")
    if not rows[0][2].startswith("$pbkdf2-sha256$") or "S3CRET" in rows[0][2]:
        fail("the password is not stored as a salted hash")

    # Sign in: name in the combo box, the password, Enter presses the default button.
    focus_and_type(env, login, ("key", "ctrl+a"), ("type", "ALICE"),
                   ("key", "Tab"), ("key", "ctrl+a"), ("type", "S3CRET"), ("key", "Return"))
    main_window = wait_for("the main window", lambda: visible_window(env, r"Ormbel \* Calendar"),
                           timeout=40)
    if visible_window(env, "frmOpass"):
        fail("the login window is still open after signing in")
    if program.poll() is not None:
        fail("the program ended after signing in: " + program.stderr.read().decode(errors="replace"))

    # Init gave the user an option row and a note row.
    with sqlite3.connect(db) as con:
        options = con.execute("SELECT count(*) FROM option WHERE user = 'ALICE'").fetchone()[0]
        notes = con.execute("SELECT count(*) FROM note WHERE upper(user) = 'ALICE'").fetchone()[0]
        all_options = con.execute("SELECT optid, user FROM option").fetchall()
    if options != 1 or notes != 1:
        fail(f"option rows {options}, note rows {notes} for the signed-in user: {all_options}")

    # The tray icon is embedded in the tray host.
    def tray_children():
        out = subprocess.run(["xwininfo", "-children", "-id", trayer], env=env,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            line = line.strip()
            if line.endswith("children:") or line.endswith("child:"):
                return int(line.split()[0]) > 0
        return False
    wait_for("the tray icon", tray_children)

    time.sleep(1.0)
    subprocess.run(["import", "-window", "root", args.screenshot], env=env, check=True)
    geometry = xdotool(env, "getwindowgeometry", main_window)
    print(f"main window {main_window}: {geometry}; screenshot {args.screenshot}")


if __name__ == "__main__":
    try:
        main()
    finally:
        stop_all()
        for step in cleanup:
            step()
