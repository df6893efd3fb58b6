/*
 * Plays wave files through one effect object that is created for the first playable request and
 * reused after that; a blank name, a missing file or no output device ends the call silently.
 */
#include "core/ui/QtSound.h"

#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace ormbel {

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::play(const QString& waveFile) {
    if (waveFile.trimmed().isEmpty() || !QFileInfo::exists(waveFile))
        return;
    if (QMediaDevices::defaultAudioOutput().isNull())
        return;
    if (!mEffect)
        mEffect = std::make_unique<QSoundEffect>();
    mEffect->setSource(QUrl::fromLocalFile(waveFile));
    mEffect->play();
}

} // namespace ormbel
