#pragma once
// Everything a routine may reach instead of globals. Tests build one with fakes; the program
// builds one with the real services. The context does not own the services.
#include "core/base/Clock.h"
#include "core/base/LanguageWords.h"
#include "core/storage/Paths.h"

#include <QRect>
#include <memory>

namespace ormbel {

class Autostart;
class Database;
class ErrorRoute;
class Launcher;
class MessagePort;
class ProcessTable;
class Prompter;
class Sound;
class Tunnel;

enum class RunMode { Installed, Development };

struct AppContext {
    Clock* clock = nullptr;
    Paths paths;
    RunMode mode = RunMode::Installed;
    LanguageWords words;
    Prompter* prompter = nullptr;
    Launcher* launcher = nullptr;
    ProcessTable* processes = nullptr;
    Autostart* autostart = nullptr;
    Tunnel* tunnel = nullptr;
    MessagePort* messagePort = nullptr;
    Sound* sound = nullptr;
    ErrorRoute* errors = nullptr;
    // Available screen area for positioning pop-ups; tests inject their own.
    QRect screen{0, 0, 1280, 1024};

    bool development() const { return mode == RunMode::Development; }
    DateTime now() const { return clock->now(); }
    QString w(const QString& name) const { return words.word(name); }

    // The program database, opened on first use and kept for the run.
    Database& db();
    void closeDb();

    AppContext();
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

private:
    std::unique_ptr<Database> mDb;
};

} // namespace ormbel
