/*
 * Keeps the session autostart entry as a small desktop file and translates command lines to and
 * from its Exec= syntax. Two layers of escaping are involved: quoteArgument() protects single
 * arguments, then escapeString() protects the whole value, and decode() undoes them in the
 * opposite order. read() removes just the outer layer, so its result is still quoted and is not
 * yet a plain path. ReadRegistryString() presents the same entry as a registry value, with a null
 * string from read() standing for "not registered".
 */
#include "core/platform/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace ormbel {
namespace {

// Any of these characters forces quotes around an argument; the smaller set below also needs a
// backslash inside them.
const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString kQuotedEscapes = QStringLiteral("\"`$\\");

// The string-value escapes of a desktop file, applied before and undone after the quoting.
QString escapeString(const QString& s) {
    // Works in a single pass, so the backslashes it adds are not escaped again.
    QString out;
    for (const QChar c : s) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescapeString(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A lone backslash at the end has nothing to escape and is kept as it is.
        if (c != u'\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        const QChar n = s.at(++i);
        // escapeString() writes blanks unchanged, but "\s" is a valid escape in entries written by
        // other programs. An unknown pair keeps its backslash.
        if (n == u's')
            out += u' ';
        else if (n == u'n')
            out += u'\n';
        else if (n == u't')
            out += u'\t';
        else if (n == u'r')
            out += u'\r';
        else if (n == u'\\')
            out += u'\\';
        else
            out += QString(c) + n;
    }
    return out;
}

bool isTrue(const QString& v) {
    return v.trimmed().compare(QLatin1String("true")) == 0;
}

} // namespace

namespace DesktopExec {

QString quoteArgument(const QString& argument) {
    QString a = argument;
    // A single '%' would start a field code such as %f.
    a.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // An empty argument needs quotes, or it would vanish between the blanks. As an example,
    // /opt/my app/50% comes out as "/opt/my app/50%%" with the quotes, while /opt/app stays bare.
    bool reserved = a.isEmpty();
    for (const QChar c : a)
        if (kReserved.contains(c))
            reserved = true;
    if (!reserved)
        return a;
    QString out = QStringLiteral("\"");
    for (const QChar c : a) {
        if (kQuotedEscapes.contains(c))
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

QString encode(const QStringList& command) {
    QStringList parts;
    for (const QString& a : command)
        parts << quoteArgument(a);
    // The second layer doubles the backslashes of the first: the argument a\b is quoted as "a\\b"
    // and stands in the file with four backslashes.
    return escapeString(parts.join(QLatin1Char(' ')));
}

// Walks through the value once with two flags: quoted while inside quotes, inArg once an argument
// has begun. Quoted and bare pieces that touch form one argument, so a"b c"d gives the single
// argument ab cd.
std::optional<QStringList> decode(const QString& value) {
    const QString s = unescapeString(value);
    QStringList args;
    QString cur;
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < s.size() && kQuotedEscapes.contains(s.at(i + 1)))
                cur += s.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                cur += c;
        } else if (c == u' ') {
            // Several blanks in a row add no empty arguments, because inArg is already off.
            if (inArg)
                args << cur;
            cur.clear();
            inArg = false;
        } else if (c == u'"') {
            // The opening quote alone begins an argument, which is how "" survives as an empty
            // one.
            quoted = inArg = true;
        } else {
            cur += c;
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        args << cur;
    // Only the doubled sign is undone; field codes such as %f remain in the arguments.
    for (QString& a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

} // namespace DesktopExec

XdgAutostart::XdgAutostart(QString configHome) : mConfigHome(std::move(configHome)) {}

QString XdgAutostart::entryFile() const {
    QString base = mConfigHome;
    if (base.isEmpty()) {
        // An unset variable reads as empty text, which is not an absolute path either, so it takes
        // the same fallback.
        base = qEnvironmentVariable("XDG_CONFIG_HOME");
        // The base directory rules ignore relative paths.
        if (!QDir::isAbsolutePath(base))
            base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/autostart/ormbel.desktop");
}

QString XdgAutostart::read() const {
    QFile f(entryFile());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    bool inEntry = false, hidden = false, disabled = false;
    QString exec = QStringLiteral(""); // registered, even without an Exec line
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside this group; another group, such as a desktop action, may have
            // an Exec line of its own.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inEntry || eq < 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Exec"))
            exec = unescapeString(value) + QStringLiteral(""); // never null: it is registered
        else if (key == QLatin1String("Hidden"))
            hidden = isTrue(value);
        else if (key == QLatin1String("X-GNOME-Autostart-enabled"))
            disabled = value.trimmed() == QLatin1String("false");
    }
    // Decided after the whole file is read, since these keys may stand before or after Exec.
    if (hidden || disabled)
        return {};
    return exec;
}

bool XdgAutostart::write(const QString& program) {
    // Line breaks are refused outright, although escapeString() could encode them.
    if (program.isEmpty() || program.contains(QLatin1Char('\n')) ||
        program.contains(QLatin1Char('\r')))
        return false;
    const QString path = entryFile();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    // QSaveFile writes to a temporary file and replaces the entry on commit(), so a failure on the
    // way leaves the old entry intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    out << "[Desktop Entry]\n"
        << "Type=Application\n"
        << "Name=Ormbel\n"
        << "Exec=" << DesktopExec::encode({program}) << "\n"
        << "Terminal=false\n"
        << "X-GNOME-Autostart-enabled=true\n";
    // The stream holds text in its own buffer, which must reach the file before commit() closes
    // it.
    out.flush();
    return f.commit();
}

bool XdgAutostart::remove() {
    const QString path = entryFile();
    // An entry that is already absent counts as removed.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

std::optional<QString> ReadRegistryString(const Autostart& autostart, qint64 hkey,
                                          const QString& subkey, const QString& entry) {
    const bool runValue = hkey == kHkeyLocalMachine &&
                          subkey.compare(QLatin1String(runSubkey()), Qt::CaseInsensitive) == 0 &&
                          entry.compare(QLatin1String("Ormbel"), Qt::CaseInsensitive) == 0;
    if (!runValue)
        return std::nullopt;
    const QString value = autostart.read();
    // Tests for null, not empty: an entry with an empty command is still registered and is
    // returned as empty text.
    if (value.isNull())
        return std::nullopt;
    return value;
}

} // namespace ormbel
