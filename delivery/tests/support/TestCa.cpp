/*
 * Makes a small set of keys and certificates by running the openssl command line tool in a
 * temporary directory. create() writes an extension file, makes two self-signed certificates and a
 * signing request, and lastly signs that request with the first of the two. Each run goes through
 * openssl(), and the first failure ends the chain, so the error text is that of the step that
 * failed.
 */
#include "TestCa.h"

#include <QFile>
#include <QProcess>

bool TestCa::openssl(const QStringList& args, QString* error) {
    QProcess p;
    // The arguments of create() use bare file names, which resolve only because each run starts in
    // this directory.
    p.setWorkingDirectory(mDir.path());
    // openssl reports problems on standard error; merging the channels lets readAll() below pick
    // them up for the error text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    if (error)
        *error = QStringLiteral("openssl ") + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                 QString::fromUtf8(p.readAll());
    return false;
}

bool TestCa::create(QString* error) {
    // -nodes leaves the keys unencrypted, so openssl does not stop to ask for a passphrase.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"),
                         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
                         QStringLiteral("-nodes")};
    QFile ext(mDir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly))
        return false;
    ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
              "extendedKeyUsage=serverAuth\n");
    // Closing flushes the text to disk before openssl reads it in the last step.
    ext.close();
    const auto selfSigned = [&](const QString& name, const QString& cn) {
        return openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                           QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"),
                                       QStringLiteral("-out"), name + QStringLiteral(".crt"),
                                       QStringLiteral("-days"), QStringLiteral("2"),
                                       QStringLiteral("-subj"), QStringLiteral("/CN=") + cn},
                       error);
    };
    // The order matters: the last step reads ca.crt, ca.key, server.csr and server.ext. "other"
    // signs nothing here, so a client that trusts only it must reject the server certificate.
    return selfSigned(QStringLiteral("ca"), QStringLiteral("Ormbel Test CA")) &&
           selfSigned(QStringLiteral("other"), QStringLiteral("Unrelated Test CA")) &&
           openssl(QStringList{QStringLiteral("req")} + ec +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                   QStringLiteral("-out"), QStringLiteral("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
                   error) &&
           openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.crt"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                    QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                   error);
}
