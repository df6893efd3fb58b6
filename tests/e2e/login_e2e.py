#!/usr/bin/env python3
"""The first run as a user meets it: a fresh installation shows the login window; a new user is
added through it, signs in, and the main window and the tray icon appear.

Runs the real program under Xvfb with trayer as the notification area, types with xdotool,
checks the tables with sqlite3 and keeps a screenshot of the screen."""
import argparse
import os
import sqlite3
import time

from e2e_support import (fail, focus_and_type, program_output, screenshot, start, stop_all,
                         temp_home, tray_has_icon, visible_window, wait_for, x_server, xdotool)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--screenshot", required=True)
    args = ap.parse_args()

    home = temp_home()
    env, trayer = x_server()

    program = start([args.program, "--home", home], env=env)
    login = wait_for("the login window", lambda: visible_window(env, "frmOpass"))
    time.sleep(0.5)
    screenshot(env, args.screenshot.replace(".png", "_window.png"))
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
        fail("the program ended after signing in: " + program_output(program))

    # Init gave the user an option row and a note row.
    with sqlite3.connect(db) as con:
        options = con.execute("SELECT count(*) FROM option WHERE user = 'ALICE'").fetchone()[0]
        notes = con.execute("SELECT count(*) FROM note WHERE upper(user) = 'ALICE'").fetchone()[0]
        all_options = con.execute("SELECT optid, user FROM option").fetchall()
    if options != 1 or notes != 1:
        fail(f"option rows {options}, note rows {notes} for the signed-in user: {all_options}")

    # The tray icon is embedded in the tray host.
    wait_for("the tray icon", lambda: tray_has_icon(env, trayer))

    time.sleep(1.0)
    screenshot(env, args.screenshot)
    geometry = xdotool(env, "getwindowgeometry", main_window)
    print(f"main window {main_window}: {geometry}; screenshot {args.screenshot}")


if __name__ == "__main__":
    try:
        main()
    finally:
        stop_all()
