#pragma once
// Wave playback through Qt Multimedia; with no audio device it stays silent.
#include "core/platform/Sound.h"

#include <memory>

class QSoundEffect;

namespace ormbel {

class QtSound : public Sound {
public:
    QtSound();
    ~QtSound() override;
    void play(const QString& waveFile) override;

private:
    std::unique_ptr<QSoundEffect> mEffect;
};

} // namespace ormbel
