#pragma once
// Start with the user's session through an XDG autostart entry:
// $XDG_CONFIG_HOME/autostart/ormbel.desktop (~/.config when XDG_CONFIG_HOME is unset or not an
// absolute path). The entry's Exec= line is quoted by the Desktop Entry rules.
#include "core/platform/Autostart.h"

#include <QStringList>
#include <optional>

namespace ormbel {

class XdgAutostart : public Autostart {
public:
    // configHome empty: taken from the environment at each call.
    explicit XdgAutostart(QString configHome = {});

    // The registered command line, or a null QString when no active entry exists (none, or one
    // marked Hidden=true). An entry with an empty Exec= gives empty, non-null text.
    QString read() const override;
    // Registers program (an absolute path) to start with the session.
    bool write(const QString& program) override;
    bool remove() override;

    QString entryFile() const;

private:
    QString mConfigHome;
};

namespace DesktopExec {
// One argument quoted for an Exec= key: quoted when it holds a reserved character, with '"',
// '`', '$' and '\' escaped inside the quotes; '%' doubled.
QString quoteArgument(const QString& argument);
// The Exec= value for a command: its quoted arguments with the string escapes applied.
QString encode(const QStringList& command);
// The arguments of an Exec= value as read from the file; nothing when the quoting is broken.
std::optional<QStringList> decode(const QString& value);
} // namespace DesktopExec

// The registry read the options use for the Run value "Ormbel": the start-with-system entry.
// Other keys are not kept on this system and read as absent (nothing).
std::optional<QString> ReadRegistryString(const Autostart& autostart, qint64 hkey,
                                          const QString& subkey, const QString& entry);

inline constexpr qint64 kHkeyLocalMachine = 0x80000002LL;
inline const char* runSubkey() {
    return "Software\\Microsoft\\windows\\CurrentVersion\\run";
}

} // namespace ormbel
