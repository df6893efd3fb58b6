#include "delivery/mail/Guid.h"

#include <QUuid>

namespace ormbel::mail {

QString newguidtext() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace ormbel::mail
