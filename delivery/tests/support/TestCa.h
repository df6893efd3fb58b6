#pragma once
// Throw-away certificates made with openssl at test time: a CA with a server certificate for
// localhost and 127.0.0.1, and an unrelated CA that trusts nothing of ours.
#include <QString>
#include <QTemporaryDir>

class TestCa {
public:
    // Makes the files; false with error set when openssl fails.
    bool create(QString* error = nullptr);

    QString caFile() const { return mDir.filePath(QStringLiteral("ca.crt")); }
    QString otherCaFile() const { return mDir.filePath(QStringLiteral("other.crt")); }
    QString serverCert() const { return mDir.filePath(QStringLiteral("server.crt")); }
    QString serverKey() const { return mDir.filePath(QStringLiteral("server.key")); }
    QString dir() const { return mDir.path(); }

private:
    bool openssl(const QStringList& args, QString* error);
    QTemporaryDir mDir;
};
