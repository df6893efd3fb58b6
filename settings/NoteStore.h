#pragma once
// The note pad's storage: one note row per user, saved by the five-minute timer after typing and
// always when the main window closes.
#include <QString>

namespace ormbel {

class Database;
struct SignInState;

class NoteStore {
public:
    NoteStore(Database& db, SignInState& state);

    // The main window's start: the user's note, appending an empty one when there is none.
    QString ensureNote();

    // _vSaveNote: writes text into the user's note row; with no row nothing is written (the
    // developer wipe wants it so). Clears _lChangeNote either way. Returns whether it wrote.
    bool saveNote(const QString& text);

    // One tick of tmrSaveNote, run by the main window under its busy flag: saves only when
    // the pad was typed in and no save or backup of the note table runs, and never during an
    // online update. Returns whether it wrote.
    bool saveNoteTick(const QString& text, bool updating);

    bool _lChangeNote = false; // typed in since the last save; set by the note pad
    bool _lNoteUsed = false;   // a save or the note table's backup is running

private:
    Database& mDb;
    SignInState& mState;
};

} // namespace ormbel
