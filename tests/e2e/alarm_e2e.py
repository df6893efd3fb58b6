#!/usr/bin/env python3
"""The main road of a reminder as a user meets it: a signed-in user has two events already due,
one of which runs a command. At the first due check (30 s after the main window opens) the
command runs and the alarm window slides up at the bottom right of the screen with the other
event; the user ticks it done and closes the window, and both events are finished in the tables.

Runs the real program under Xvfb with trayer as the notification area, drives the alarm window
with xdotool, checks the tables with sqlite3 and keeps a screenshot of the screen."""
import argparse
import datetime
import os
import sqlite3
import subprocess
import time

from e2e_support import (click_at, fail, program_output, screenshot, start, stop_all, temp_home,
                         visible_window, wait_for, window_geometry, x_server)

USER = "alice"
SCREEN_W, SCREEN_H = 1280, 1024
# The alarm window's layout: 440 px wide, its grid at (4, 26) with rows of 23 px and the columns
# subject (140), time (110) and the done button (40); the close shape at (416, 2), 20 px.
DONE_BUTTON = (4 + 250 + 20, 26 + 12)
CLOSE_SHAPE = (416 + 10, 2 + 10)
SLOT_1_BASE = 30


def storage(t):
    return t.strftime("%Y-%m-%d %H:%M:%S")


def own_line(status):
    # The user's own line as the save writes it: "- KIND,NAME, : STATUS" and CR LF.
    return f"- Ormbel User,{USER},  : {status}\r\n"


def prepare(installer, data_dir, home, marker):
    """An installation with the signed-in user and two events that fell due minutes ago."""
    subprocess.run([installer, home, data_dir], check=True)
    now = datetime.datetime.now().replace(microsecond=0)
    with sqlite3.connect(os.path.join(home, "ormbeldb.sqlite")) as con:
        con.execute("INSERT INTO opass(user, realname, password) VALUES (?, ?, '')",
                    (USER, "Alice Example"))
        con.execute("UPDATE account SET autosignin = ?", (USER,))
        events = [("Back up the photos", now - datetime.timedelta(minutes=10), f"touch {marker}"),
                  ("Call the dentist", now - datetime.timedelta(minutes=5), "")]
        ids = {}
        for subject, due, runexe in events:
            cur = con.execute(
                "INSERT INTO reminder(user, ctluser, subject, eventtype, nexttime, starttime, "
                "remindwho, lostreason, runexe) VALUES (?, ?, ?, 'Alarm', ?, ?, ?, ?, ?)",
                (USER, USER, subject, storage(due), storage(due - datetime.timedelta(minutes=1)),
                 f"Ormbel User,{USER}, ", own_line("Waiting"), runexe))
            ids[subject] = cur.lastrowid
    return ids


def finished_states(db):
    with sqlite3.connect(db) as con:
        return dict(con.execute("SELECT subject, finished FROM reminder").fetchall())


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--installer", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--screenshot", required=True)
    args = ap.parse_args()

    home = temp_home()
    marker = os.path.join(home, "ran-by-the-event.txt")
    prepare(args.installer, args.data, home, marker)
    db = os.path.join(home, "ormbeldb.sqlite")
    env, _ = x_server(SCREEN_W, SCREEN_H)

    started_at = time.monotonic()
    program = start([args.program, "--home", home], env=env)
    wait_for("the main window", lambda: visible_window(env, r"Ormbel \* Calendar"), timeout=20)
    if visible_window(env, "frmOpass"):
        fail("the login window opened although the user signs in automatically")

    # The first due check runs the event's command.
    wait_for("the event's command to run", lambda: os.path.exists(marker), timeout=45)
    elapsed = time.monotonic() - started_at
    if elapsed > 40:
        fail(f"the command ran {elapsed:.1f} s after the start, later than 40 s")

    wait_for("the alarm window", lambda: visible_window(env, "Ormbel Alarm"), timeout=10)
    # Slid up into the first slot: right edge on the screen's right, bottom 30 px above the
    # screen's bottom, full height. Looked up by name each time: taking the window off
    # always-on-top at the end of the slide gives it a new native window.
    alarm, geometry = None, None
    end = time.monotonic() + 10
    while time.monotonic() < end and not (geometry and geometry[3] >= 102):
        time.sleep(0.2)
        alarm = visible_window(env, "Ormbel Alarm")
        geometry = alarm and window_geometry(env, alarm)
    if not geometry or geometry[3] < 102:
        fail(f"the alarm window did not finish sliding up: {geometry}")
    time.sleep(0.5)
    alarm = wait_for("the alarm window after its slide",
                     lambda: visible_window(env, "Ormbel Alarm"), timeout=5)
    geometry = window_geometry(env, alarm) or geometry
    left, top, width, height = geometry
    if left + width != SCREEN_W or top + height != SCREEN_H - SLOT_1_BASE:
        fail(f"the alarm window stands at {geometry}, not at the bottom right of "
             f"{SCREEN_W}x{SCREEN_H} with its bottom {SLOT_1_BASE} px up")
    screenshot(env, args.screenshot)
    screenshot(env, args.screenshot.replace(".png", "_window.png"), alarm)

    states = finished_states(db)
    if states != {"Back up the photos": 1, "Call the dentist": 0}:
        fail(f"after the first check the events read {states}")

    # The latest event stands first: tick it done, then close the window.
    click_at(env, left + DONE_BUTTON[0], top + DONE_BUTTON[1])
    if not visible_window(env, "Ormbel Alarm"):
        fail("the alarm window closed on the first tick although the ran event still stands")
    click_at(env, left + CLOSE_SHAPE[0], top + CLOSE_SHAPE[1])
    wait_for("the alarm window to close", lambda: not visible_window(env, "Ormbel Alarm"))

    states = wait_for("both events to be finished",
                      lambda: (s := finished_states(db)) and all(s.values()) and s, timeout=10)
    if program.poll() is not None:
        fail("the program ended: " + program_output(program))
    print(f"alarm window at {geometry}; events {states}; screenshot {args.screenshot}")


if __name__ == "__main__":
    try:
        main()
    finally:
        stop_all()
