// Message rendering: header block, body layout, recipients, validity, encodings.
#include "delivery/mail/HeaderText.h"
#include "delivery/mail/Msg.h"
#include "delivery/mail/TransferEncoding.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ormbel::mail;

namespace {

// Upper-case hexadecimal in groups of 8-4-4-4-12 without braces; the anchors rule out any extra
// text around it.
const QRegularExpression
    kGuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

// Lists the header names of a block in order. A line that begins with a blank continues a folded
// header and is skipped, so "Subject: a\r\n b\r\nTo: c" gives Subject and To.
QStringList namesOf(const QString& block) {
    QStringList names;
    for (const QString& line : block.split(QStringLiteral("\r\n")))
        if (!line.startsWith(QLatin1Char(' ')))
            names << line.section(QLatin1Char(':'), 0, 0);
    return names;
}

// The value of one header line, unfolded.
QString headerValue(const QString& block, const QString& name) {
    // Folding puts a CR LF in front of a blank, so turning the pair back into one blank restores
    // the value. The name is matched with its case, the first hit wins, and a missing header
    // compares equal to an empty one.
    QString unfolded = block;
    unfolded.replace(QStringLiteral("\r\n "), QStringLiteral(" "));
    for (const QString& line : unfolded.split(QStringLiteral("\r\n")))
        if (line.startsWith(name + QStringLiteral(": ")))
            return line.mid(name.size() + 2);
    return {};
}

// Decodes "=?UTF-8?B?...?=" words separated by blanks, as a mail reader does.
QString decodeWords(const QString& value) {
    // The bytes of all words are joined before the UTF-8 decoding, so a character whose bytes are
    // spread over two words still comes out whole. Blanks between words do not match and drop out.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    QByteArray bytes;
    auto it = word.globalMatch(value);
    while (it.hasNext())
        bytes += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(bytes);
}

// Undoes quoted-printable without using the code under test. "=\r\n" is a soft break and yields
// nothing, "=3D" yields one byte. In both cases i += 2 together with the loop's own step passes
// the three characters.
QByteArray decodeQp(const QByteArray& in) {
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '=' && in.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (in.at(i) == '=') {
            out += static_cast<char>(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += in.at(i);
        }
    }
    return out;
}

// The valid baseline message with one text part. The recipient is marked accepted because
// genheaders() names only accepted ones, and the date has a fixed offset of 3600 seconds so that
// the Date header can be compared as text.
void simpleMessage(msg& m) {
    m.setsubject(QStringLiteral("Error Report"));
    m.setsender(QStringLiteral("user@example.test"), QStringLiteral("Ormbel User"));
    m.addrecipient(QStringLiteral("provider@example.test"), QStringLiteral("Ormbel Provider"))
        .setaccepted(true);
    m.addpart(QStringLiteral("line one\r\nline two"), QStringLiteral("text/plain"),
              QStringLiteral("7bit"));
    m.setdate(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone(3600)));
}

} // namespace

// These tests render messages in memory, with no gateway or peer involved. Encoded output is
// mostly checked by decoding it with the helpers above and comparing it with the input.
class TestMessage : public QObject {
    Q_OBJECT
private slots:
    void simpleHeaderBlock() {
        msg m;
        simpleMessage(m);
        QVERIFY(m.ismessagevalid());
        const QString block = m.genheaders();
        // Comparing the whole list pins both the set of headers and their order. With a single
        // part, its Content headers stand in the message's own block.
        QCOMPARE(namesOf(block),
                 (QStringList{"To", "Content-Type", "Content-Transfer-Encoding", "Message-ID",
                              "Date", "MIME-Version", "From", "Subject", "X-Mailer"}));
        QCOMPARE(headerValue(block, "To"),
                 QStringLiteral("\"Ormbel Provider\" <provider@example.test>"));
        QCOMPARE(headerValue(block, "From"), QStringLiteral("\"Ormbel User\" <user@example.test>"));
        QCOMPARE(headerValue(block, "Content-Type"), QStringLiteral("text/plain"));
        QCOMPARE(headerValue(block, "Content-Transfer-Encoding"), QStringLiteral("7bit"));
        QCOMPARE(headerValue(block, "Date"), QStringLiteral("Wed, 04 Mar 2026 05:06:07 +0100"));
        QCOMPARE(headerValue(block, "MIME-Version"), QStringLiteral("1.0"));
        // The part after the @ is taken from the sender's address.
        QCOMPARE(headerValue(block, "Message-ID"), "<" + m.id() + "@example.test>");
        QVERIFY(headerValue(block, "X-Mailer").startsWith(QStringLiteral("Ormbel ")));
        // The block ends without a CR LF while the body below opens with one, so whoever joins
        // them must add one more to get the blank line that ends a header.
        QVERIFY(!block.endsWith(QStringLiteral("\r\n")));
        QCOMPARE(m.messagetype(), int(msg::Simple));
        // With one part there is nothing to separate, so the boundary is empty after the build and
        // the part has no start text.
        QVERIFY(m.boundary().isEmpty());
        QCOMPARE(m.genbodypartstart(*m.parts().front()), QString());
        QCOMPARE(m.parts().front()->body(), QByteArray("\r\nline one\r\nline two"));
        // A second build keeps the headers and their order.
        QCOMPARE(m.genheaders(), block);
    }

    void identitiesAreGuids() {
        msg m;
        QVERIFY(kGuid.match(m.id()).hasMatch());
        // A new message already has a boundary; simpleHeaderBlock() finds it empty after building
        // headers for a single part.
        QVERIFY(kGuid.match(m.boundary()).hasMatch());
        QVERIFY(m.id() != m.boundary());
        QCOMPARE(msg_part(QStringLiteral("given")).id(), QStringLiteral("given"));
        // A sender without a usable domain still gives a Message-ID with a domain.
        m.setsender(QStringLiteral("local-only"));
        QCOMPARE(headerValue(m.genheaders(), "Message-ID"), "<" + m.id() + "@ormbel.invalid>");
    }

    // A subject alone makes a valid message. With no part there is no content to describe, so the
    // Content headers must be absent altogether.
    void subjectOnlyHasNoContentHeaders() {
        msg m;
        m.setsubject(QStringLiteral("Just a subject"));
        m.setsender(QStringLiteral("a@x.test"));
        m.addrecipient(QStringLiteral("b@x.test")).setaccepted(true);
        QVERIFY(m.ismessagevalid());
        const QString block = m.genheaders();
        QVERIFY(!block.contains(QStringLiteral("Content-")));
        QVERIFY(m.parts().empty());
    }

    // The reverse case: a part is enough without a subject, and no empty Subject line is written.
    // The recipient is not marked accepted here, so validity does not depend on acceptance.
    void partWithoutSubjectHasNoSubjectLine() {
        msg m;
        m.setsender(QStringLiteral("a@x.test"));
        m.addrecipient(QStringLiteral("b@x.test"));
        m.addpart(QStringLiteral("body"), QStringLiteral("text/plain"), QStringLiteral("7bit"));
        QVERIFY(m.ismessagevalid());
        QVERIFY(!namesOf(m.genheaders()).contains(QStringLiteral("Subject")));
    }

    void recipientsMergeByAddress() {
        msg m;
        m.addrecipient(QStringLiteral("Bob@X.Test"), QStringLiteral("Bob"), email_address::Cc);
        // A blank alias and a type left out must not overwrite what is known: Bob and Cc survive.
        m.addrecipient(QStringLiteral("  bob@x.test "), QStringLiteral("   "));
        QCOMPARE(m.recipients().size(), size_t(1));
        const email_address& r = m.recipients().at(QStringLiteral("bob@x.test"));
        QCOMPARE(r.alias(), QStringLiteral("Bob"));
        QCOMPARE(r.addresstype(), int(email_address::Cc));
        // An alias and a type that are given do replace the old ones. The reference r is read
        // again afterwards, so the merge has to change the entry in place.
        m.addrecipient(QStringLiteral("BOB@x.test"), QStringLiteral("Robert"), email_address::To);
        QCOMPARE(r.alias(), QStringLiteral("Robert"));
        QCOMPARE(r.addresstype(), int(email_address::To));
        // The address keeps the spelling of the first call; only the key is normalised.
        QCOMPARE(r.email(), QStringLiteral("Bob@X.Test"));
    }

    void mailbox_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no alias") << "a@x.test"
                                  << ""
                                  << "<a@x.test>";
        QTest::newRow("alias equals address") << "a@x.test"
                                              << "a@x.test"
                                              << "<a@x.test>";
        // An alias that merely starts with the address counts as a repetition of it and is dropped
        // whole, "(home)" included.
        QTest::newRow("alias begins with address") << "a@x.test"
                                                   << "a@x.test (home)"
                                                   << "<a@x.test>";
        QTest::newRow("plain alias") << "a@x.test"
                                     << "Ormbel User"
                                     << "\"Ormbel User\" <a@x.test>";
        // Inside the quotes a quote or a backslash gets a backslash in front: Al "Bo" \C becomes
        // "Al \"Bo\" \\C".
        QTest::newRow("quote in alias") << "a@x.test"
                                        << "Al \"Bo\" \\C"
                                        << "\"Al \\\"Bo\\\" \\\\C\" <a@x.test>";
        // The alias is 8 bytes of UTF-8 and so 12 characters of Base64. The encoded word stands
        // without quotes, since mail readers do not decode one inside a quoted string.
        QTest::newRow("non-ASCII alias") << "a@x.test"
                                         << "Zoë 张"
                                         << "=?UTF-8?B?Wm/DqyDlvKA=?= <a@x.test>";
    }
    void mailbox() {
        QFETCH(QString, email);
        QFETCH(QString, alias);
        QFETCH(QString, expected);
        email_address a;
        a.setemail(email);
        a.setalias(alias);
        QCOMPARE(a.tostring(), expected);
    }

    // The Bcc recipient is accepted and still must not show, or the others would learn of it. The
    // last one is never marked accepted, which is the state a new recipient starts in.
    void onlyAcceptedToAndCcAreNamed() {
        msg m;
        m.setsender(QStringLiteral("a@x.test"));
        m.setsubject(QStringLiteral("s"));
        m.addrecipient(QStringLiteral("to@x.test")).setaccepted(true);
        m.addrecipient(QStringLiteral("cc@x.test"), {}, email_address::Cc).setaccepted(true);
        m.addrecipient(QStringLiteral("bcc@x.test"), {}, email_address::Bcc).setaccepted(true);
        m.addrecipient(QStringLiteral("refused@x.test"));
        const QString block = m.genheaders();
        QCOMPARE(headerValue(block, "To"), QStringLiteral("<to@x.test>"));
        QCOMPARE(headerValue(block, "Cc"), QStringLiteral("<cc@x.test>"));
        QVERIFY(!block.contains(QStringLiteral("bcc@")));
        QVERIFY(!block.contains(QStringLiteral("refused@")));
    }

    void twoPartsMakeAMixedMessage() {
        msg m;
        simpleMessage(m);
        m.addpart(QStringLiteral("second"), QStringLiteral("text/plain"), QStringLiteral("7bit"));
        const QString block = m.genheaders();
        QCOMPARE(m.messagetype(), int(msg::Mixed));
        QCOMPARE(headerValue(block, "Content-Type"),
                 "multipart/mixed; boundary=\"" + m.boundary() + "\"");
        // Each part states its own encoding in a mixed message, so the top block has none.
        QVERIFY(!block.contains(QStringLiteral("Content-Transfer-Encoding")));
        QString body;
        // Puts the body together from the pieces in the order start, content, end, and then adds
        // the closing delimiter, which the parts do not supply.
        for (const auto& p : m.parts())
            body += m.genbodypartstart(*p) + QString::fromUtf8(p->body()) + m.genbodypartend(*p);
        body += "\r\n--" + m.boundary() + "--\r\n";
        // The two patterns cannot match each other's lines: the closing delimiter has "--" where
        // an opening one has its CR LF. Two parts therefore give two openings and one close.
        QCOMPARE(body.count("--" + m.boundary() + "\r\n"), 2);
        QCOMPARE(body.count("--" + m.boundary() + "--\r\n"), 1);
        // Three CR LF precede the text: the end of the last header line, the blank line after it,
        // and the one every body opens with.
        QVERIFY(body.contains(
            "--" + m.boundary() +
            "\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: 7bit\r\n\r\n\r\nsecond"));
    }

    void attachmentMakesAMixedMessage() {
        QTemporaryDir dir;
        QFile text(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The file is opened without text mode, so these bytes reach the disk unchanged. They hold
        // the two cases that need escaping, an equals sign and a blank before a line end.
        text.write("a=b \r\n");
        text.close();
        QFile binary(dir.filePath(QStringLiteral("data.bin")));
        QVERIFY(binary.open(QIODevice::WriteOnly));
        // The length is given because the first byte is zero and would otherwise end the literal
        // at once.
        binary.write(QByteArray("\x00\x01\x02\xff", 4));
        binary.close();

        msg m;
        m.setsender(QStringLiteral("a@x.test"));
        m.addrecipient(QStringLiteral("b@x.test"));
        QVERIFY(m.addattachment(text.fileName()));
        QVERIFY(m.addattachment(binary.fileName()));
        // Called for its effect and not its text: the type and the parts are examined after a
        // header build, as in the other tests.
        m.genheaders();
        QCOMPARE(m.messagetype(), int(msg::Mixed));
        const msg_part& t = *m.parts().at(0);
        QCOMPARE(t.getheader("Content-Type")->headervalue(),
                 QStringLiteral("text/plain; name=\"notes.txt\""));
        QCOMPARE(t.getheader("Content-Transfer-Encoding")->headervalue(),
                 QStringLiteral("quoted-printable"));
        QCOMPARE(t.getheader("Content-Disposition")->headervalue(),
                 QStringLiteral("attachment; filename=\"notes.txt\""));
        // The equals sign becomes =3D and the trailing blank =20, while the line end stays as it
        // is.
        QCOMPARE(t.body(), QByteArray("\r\na=3Db=20\r\n"));
        const msg_part& b = *m.parts().at(1);
        QCOMPARE(b.getheader("Content-Transfer-Encoding")->headervalue(), QStringLiteral("base64"));
        // 00 01 02 gives AAEC and the single byte ff gives /w==, followed by the line end.
        QCOMPARE(b.body(), QByteArray("\r\nAAEC/w==\r\n"));
    }

    // An empty name fails with the fixed code -1 and a fixed text. For a path that cannot be
    // opened only a nonzero code and some text are asked for. Neither failure may leave a
    // half-made part behind.
    void attachmentFailures() {
        msg m;
        QVERIFY(!m.addattachment(QString()));
        QCOMPARE(m.errormsg(), QStringLiteral("Invalid file name."));
        QCOMPARE(m.errorcode(), -1);
        QVERIFY(!m.addattachment(QStringLiteral("/no/such/dir/file.txt")));
        QVERIFY(m.errorcode() != 0);
        QVERIFY(!m.errormsg().isEmpty());
        QVERIFY(m.parts().empty());
    }

    void validity_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("no sender") << "sender"
                                   << ""
                                   << "Email sender is not defined or invalid.";
        QTest::newRow("no recipient") << "recipient"
                                      << ""
                                      << "Email recipient(s) not defined or invalid.";
        QTest::newRow("no subject, no part")
            << "nothing"
            << ""
            << "A message must have at least one valid item: subject, body, attachment.";
        QTest::newRow("CR LF in subject") << "subject"
                                          << "Hi\r\nBcc: evil@x.test"
                                          << "Subject contains a line break.";
        // A bare LF, and in the next row a bare CR, counts as a line break just as the pair does.
        QTest::newRow("LF in subject") << "subject"
                                       << "Hi\nthere"
                                       << "Subject contains a line break.";
        QTest::newRow("CR in alias") << "alias"
                                     << "Bob\rX-Evil: 1"
                                     << "Display name contains a line break: Bob\\rX-Evil: 1";
        QTest::newRow("LF in sender")
            << "sender"
            << "a@x.test\nRCPT TO:<evil@x.test>"
            << "Email address contains a line break: a@x.test\\nRCPT TO:<evil@x.test>";
        QTest::newRow("CR LF in recipient")
            << "recipient"
            << "b@x.test\r\nDATA"
            << "Email address contains a line break: b@x.test\\r\\nDATA";
        QTest::newRow("parameter in recipient")
            << "recipient"
            << "b@x.test> NOTIFY=NEVER"
            << "Email address is not valid: b@x.test> NOTIFY=NEVER";
        QTest::newRow("CR LF in own header") << "header"
                                             << "v\r\nBcc: evil@x.test"
                                             << "Header X-Note contains a line break.";
    }
    void validity() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, error);
        msg m;
        // No part is added in this test, so the subject "s" is what makes the message valid apart
        // from the fault of the row. The "nothing" row takes it away again.
        m.setsubject(field == "subject" ? value : QStringLiteral("s"));
        if (field == "nothing")
            m.setsubject({});
        // An empty value in the sender row, and likewise in the recipient row below, means that
        // the setter is not called at all.
        if (field != "sender" || !value.isEmpty())
            m.setsender(field == "sender" ? value : QStringLiteral("a@x.test"));
        if (field != "recipient" || !value.isEmpty())
            m.addrecipient(field == "recipient" ? value : QStringLiteral("b@x.test"),
                           field == "alias" ? value : QString());
        if (field == "header")
            QVERIFY(m.addheader(QStringLiteral("X-Note"), value));
        QVERIFY(!m.ismessagevalid());
        QCOMPARE(m.errorcode(), -1);
        QCOMPARE(m.errormsg(), error);
    }

    void headerNames_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("name");
        QTest::newRow("trimmed, colon dropped") << "  X-Note: "
                                                << "X-Note";
        // Blanks inside a name are repaired with hyphens, but a line break or an inner colon is
        // not: those rows expect no header.
        QTest::newRow("blanks become hyphens") << "X Ormbel Note"
                                               << "X-Ormbel-Note";
        QTest::newRow("empty") << "   "
                               << "";
        QTest::newRow("line break in name") << "X-A\r\nBcc"
                                            << "";
        QTest::newRow("colon inside") << "X:A"
                                      << "";
    }
    void headerNames() {
        QFETCH(QString, given);
        QFETCH(QString, name);
        msg m;
        email_header* h = m.addheader(given, QStringLiteral("v"));
        // A null return means that the name was refused; it is mapped to an empty string so that
        // the rows can state it.
        QCOMPARE(h ? h->headername() : QString(), name);
    }

    void addheaderKeepsOrSetsValue() {
        msg m;
        email_header* h = m.addheader(QStringLiteral("X-Note"), QStringLiteral("one"));
        // With true as the third argument an existing header keeps its value and is returned as it
        // is; without it the value is replaced. Names match in any case, so all calls here reach
        // the same object, and its pointer stays valid.
        QCOMPARE(m.addheader(QStringLiteral("x-note"), QStringLiteral("two"), true), h);
        QCOMPARE(h->headervalue(), QStringLiteral("one"));
        m.addheader(QStringLiteral("X-Note"), QStringLiteral("three"));
        QCOMPARE(h->headervalue(), QStringLiteral("three"));
        QCOMPARE(m.getheader(QStringLiteral("X-NOTE")), h);
        QCOMPARE(m.getheader(QStringLiteral("X-Other")), nullptr);
        QCOMPARE(m.headers().size(), size_t(1));
    }

    void nonAsciiSubjectIsEncodedAndFolded() {
        msg m;
        const QString subject =
            QStringLiteral("提醒：明天上午十点与客户开会，请准备好季度报告和演示文稿 — Réunion");
        m.setsubject(subject);
        m.setsender(QStringLiteral("a@x.test"));
        const QString block = m.genheaders();
        // An encoded subject has to be cut into several words over several lines, as 76 characters
        // is the limit for a header line that holds encoded words.
        for (const QString& line : block.split(QStringLiteral("\r\n")))
            QVERIFY2(line.size() <= 76, qPrintable(line));
        QVERIFY(isascii(block));
        // headerValue() undoes the folding first, then the words are decoded and must give back
        // the exact text.
        QCOMPARE(decodeWords(headerValue(block, "Subject")), subject);
    }

    void longAsciiSubjectFoldsAtBlanks() {
        msg m;
        QStringList words;
        // word0 to word39 with blanks make 269 characters, 278 with "Subject: ", so at least four
        // lines are needed.
        for (int i = 0; i < 40; ++i)
            words << QStringLiteral("word%1").arg(i);
        m.setsubject(words.join(' '));
        m.setsender(QStringLiteral("a@x.test"));
        const QString block = m.genheaders();
        for (const QString& line : block.split(QStringLiteral("\r\n")))
            QVERIFY2(line.size() <= 76, qPrintable(line));
        // Plain ASCII is folded but not encoded, so unfolding alone must restore it.
        QCOMPARE(headerValue(block, "Subject"), words.join(' '));
    }

    void textBodies_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("ASCII stays 7bit") << "plain text\r\n"
                                          << "text/plain"
                                          << "7bit";
        // The caller asks for text/plain and 7bit; content that does not fit 7bit changes the
        // encoding and adds the charset.
        QTest::newRow("UTF-8 becomes QP") << "Grüße, 你好"
                                          << "text/plain; charset=UTF-8"
                                          << "quoted-printable";
        // SMTP allows 998 characters on a line, so 1200 without a break need soft breaks. The text
        // is still ASCII and the type stays without a charset.
        QTest::newRow("overlong line becomes QP") << QString(1200, 'x') << "text/plain"
                                                  << "quoted-printable";
    }
    void textBodies() {
        QFETCH(QString, body);
        QFETCH(QString, contentType);
        QFETCH(QString, encoding);
        msg m;
        msg_part* p = m.addpart(body, QStringLiteral("text/plain"), QStringLiteral("7bit"));
        QCOMPARE(p->getheader("Content-Type")->headervalue(), contentType);
        QCOMPARE(p->getheader("Content-Transfer-Encoding")->headervalue(), encoding);
        QVERIFY(p->body().startsWith("\r\n"));
        // Drops the CR LF that opens every body, leaving the encoded text alone.
        const QByteArray content = p->body().mid(2);
        QCOMPARE(encoding == "7bit" ? content : decodeQp(content), body.toUtf8());
    }

    void quotedPrintable_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("plain") << QByteArray("Hello, world") << QByteArray("Hello, world");
        QTest::newRow("equals escaped") << QByteArray("a=b") << QByteArray("a=3Db");
        // Only a blank at the end of a line is escaped, since mail systems may strip it there; the
        // blank in "Hello, world" stays.
        QTest::newRow("blank before line end")
            << QByteArray("end \r\nnext") << QByteArray("end=20\r\nnext");
        QTest::newRow("tab at the end") << QByteArray("end\t") << QByteArray("end=09");
        // LF, CR and CR LF each count as one line end, and the existing pair is not doubled.
        QTest::newRow("bare LF and CR become CR LF")
            << QByteArray("a\nb\rc\r\n") << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("71 plain characters need no break")
            << QByteArray(71, 'a') << QByteArray(71, 'a');
        QTest::newRow("76 plain characters fit one line")
            << QByteArray(76, 'a') << QByteArray(76, 'a');
        // A soft break ends in "=", which counts towards the 76: 75 characters and the sign fill
        // the line, and 2 are left over.
        QTest::newRow("77 characters break at 75")
            << QByteArray(77, 'a') << QByteArray(75, 'a') + "=\r\n" + QByteArray(2, 'a');
        // After 74 characters an escape of three would reach 77, so the break comes before it and
        // that line has 75 characters.
        QTest::newRow("escapes never split")
            << QByteArray(74, 'a') + "==" << QByteArray(74, 'a') + "=\r\n=3D=3D";
        QTest::newRow("UTF-8 bytes") << QByteArray("é") << QByteArray("=C3=A9");
    }
    void quotedPrintable() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        QCOMPARE(strtoqp(input), expected);
    }

    void quotedPrintableLinesStayShort() {
        QByteArray input;
        // 7919 is odd, so the products run through all 256 byte values before repeating, and 5000
        // bytes cover each value many times.
        for (int i = 0; i < 5000; ++i)
            input += static_cast<char>((i * 7919) % 256);
        // strtoqp() rewrites single CR and LF bytes as CR LF, which would make the round trip
        // below fail, so they are taken out first.
        input.replace('\r', 'r').replace('\n', 'n');
        const QByteArray encoded = strtoqp(input);
        for (const QByteArray& line : encoded.split('\n'))
            QVERIFY(line.size() <= 77); // 76 characters and the CR
        QCOMPARE(decodeQp(encoded), input);
    }

    void base64Lines() {
        QCOMPARE(strtobase64(QByteArray()), QByteArray());
        const QByteArray data(100, 'z');
        // 100 bytes become 136 Base64 characters, a line of 76 and one of 60. Splitting at LF
        // leaves the CR on the line, hence the 77 below. Empty input gives no line end at all.
        const QByteArray encoded = strtobase64(data);
        const QList<QByteArray> lines = encoded.split('\n');
        QCOMPARE(lines.size(), 3); // two lines and the empty rest after the last CR LF
        QCOMPARE(lines.at(0).size(), 77);
        QVERIFY(encoded.endsWith("\r\n"));
        // replace() changes its object in place, so it works on a copy of the constant result.
        QCOMPARE(QByteArray::fromBase64(QByteArray(encoded).replace("\r\n", "")), data);
    }
};

QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
