#pragma once
// Plays a wave file; without an audio device it stays silent and reports nothing.
#include <QString>

namespace ormbel {

class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const QString& waveFile) = 0;
};

class SilentSound : public Sound {
public:
    void play(const QString& waveFile) override { lastPlayed = waveFile; }
    QString lastPlayed;
};

} // namespace ormbel
