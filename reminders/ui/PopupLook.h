#pragma once
// The look the alarm and snooze windows share: a bold title on a light face with a dark border.
class QLabel;
class QRect;
class QString;
class QWidget;

namespace ormbel::reminders {

// The window's bold title, lblTitle, at the given place.
QLabel* popupTitle(QWidget* window, const QString& text, const QRect& place);
// The face and its border; the windows' paintEvent.
void paintPopupFace(QWidget* window);

} // namespace ormbel::reminders
