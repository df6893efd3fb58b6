/*
 * Loads and saves one user's note text. ensureNote() runs first and guarantees a row; later saves
 * go through saveNoteTick() or straight to saveNote(), which updates but never inserts.
 */
#include "settings/NoteStore.h"

#include "core/base/Names.h"
#include "core/base/SignInState.h"
#include "core/storage/Database.h"

namespace ormbel {

NoteStore::NoteStore(Database& db, SignInState& state) : mDb(db), mState(state) {}

QString NoteStore::ensureNote() {
    Transaction tx(mDb);
    // With several rows for a user the lowest noteid wins; saveNote() picks by the same rule, so
    // text is written back to the row it was read from.
    const auto rows = mDb.rows(
        QStringLiteral("SELECT note FROM note WHERE norm(user) = ? ORDER BY noteid LIMIT 1"),
        {normName(mState.gcUserName)});
    QString text;
    if (rows.empty())
        mDb.insert(QStringLiteral("note"), {{QStringLiteral("user"), trimBlanks(mState.gcUserName)},
                                            {QStringLiteral("note"), QString()}});
    else
        text = rows.front().value(QStringLiteral("note")).toString();
    tx.commit();
    return text;
}

bool NoteStore::saveNote(const QString& text) {
    _lChangeNote = false;
    const QVariant id = mDb.scalar(
        QStringLiteral("SELECT noteid FROM note WHERE norm(user) = ? ORDER BY noteid LIMIT 1"),
        {normName(mState.gcUserName)});
    if (!id.isValid())
        return false;
    mDb.exec(QStringLiteral("UPDATE note SET note = ? WHERE noteid = ?"), {text, id});
    return true;
}

bool NoteStore::saveNoteTick(const QString& text, bool updating) {
    if (updating || _lNoteUsed || !_lChangeNote)
        return false;
    // The flag is lowered by Release's destructor, so it also falls when saveNote() throws;
    // otherwise every later tick would be refused.
    _lNoteUsed = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{_lNoteUsed};
    return saveNote(text);
}

} // namespace ormbel
