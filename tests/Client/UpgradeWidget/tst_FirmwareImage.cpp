/*
 * Checks, without a device or a GUI, how FirmwareImage judges a file, splits its body into
 * packets, compares tags and words the upgrade command. The parsing cases feed it files from
 * firmware(), which can be given a wrong magic or length on purpose. The tag and command cases
 * call static functions and need no parsed image.
 */
#include "UpgradeWidget/FirmwareImage.h"

#include <QtEndian>
#include <QtTest>

namespace {

// The length is a parameter of its own, not taken from the body, so that a caller can make the two
// disagree.
QByteArray firmware(const QByteArray &body, const QByteArray &tag, quint32 length, const QByteArray &magic = "vbqh")
{
    QByteArray trailer(FirmwareImage::TrailerSize, '\0');
    trailer.replace(0, 4, magic);
    qToBigEndian<quint32>(length, trailer.data() + 12);
    // At most 28 bytes of the tag are written, over as many old ones, so the trailer keeps its
    // size: 40 + 28 = 68 of 76 bytes.
    trailer.replace(40, qMin(tag.size(), 28), tag.left(28));
    return body + trailer;
}

} // namespace

class tst_FirmwareImage : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("check");
        QTest::newRow("0 bytes") << QByteArray() << int(FirmwareImage::Check::TooShort);
        QTest::newRow("75 bytes") << QByteArray(75, 'v') << int(FirmwareImage::Check::TooShort);
        // The length field 0 agrees with the empty body, so only the emptiness can be the reason
        // for refusal.
        QTest::newRow("76 bytes, empty body") << firmware({}, "QZ(", 0) << int(FirmwareImage::Check::EmptyBody);
        QTest::newRow("wrong magic") << firmware("x", "QZ(", 1, "vbqi") << int(FirmwareImage::Check::BadMagic);
        QTest::newRow("wrong length") << firmware("xy", "QZ(", 1) << int(FirmwareImage::Check::BadLength);
        QTest::newRow("sound") << firmware("xy", "QZ(", 2) << int(FirmwareImage::Check::Ok);
    }

    void check()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, check);
        FirmwareImage image;
        QCOMPARE(int(image.parse(file)), check);
    }

    void packets()
    {
        FirmwareImage image;
        QCOMPARE(image.parse(firmware(QByteArray(2048, 'a'), "T", 2048)), FirmwareImage::Check::Ok);
        QCOMPARE(image.packetCount(), 2);
        // The same object is parsed again, so the new image must replace the old one. 2049 bytes
        // need a third packet for the last byte.
        QCOMPARE(image.parse(firmware(QByteArray(2049, 'a'), "T", 2049)), FirmwareImage::Check::Ok);
        QCOMPARE(image.packetCount(), 3);
        // Packets are numbered from 1. The third holds the one remaining byte and is filled up to
        // 1024 bytes with 0xFF.
        const QByteArray last = image.packet(3);
        QCOMPARE(last.size(), 1024);
        QCOMPARE(last.at(0), 'a');
        QCOMPARE(last.mid(1), QByteArray(1023, char(0xFF)));
    }

    void tags_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("matches");
        // The expected texts end before the closing bracket because cutTag() removes it from the
        // tag in the file.
        const QString ctrlA = QStringLiteral("QZ(CTRL_MCU_A0");
        const QString ctrlMin = QStringLiteral("QZ(CTRL_MCU");
        QTest::newRow("exact") << "QZ(CTRL_MCU_A0)" << ctrlA << ctrlMin << true;
        QTest::newRow("plain tag on advanced card") << "QZ(CTRL_MCU_G0)" << ctrlA << ctrlMin << false;
        // The cut tag equals the minimum, which is enough although the card's own tag is longer.
        QTest::newRow("generic tag for the part") << "QZ(CTRL_MCU)" << ctrlA << ctrlMin << true;
        QTest::newRow("empty tag") << "" << ctrlA << ctrlMin << false;
        QTest::newRow("partial tag") << "QZ(CT" << ctrlA << ctrlMin << false;
        QTest::newRow("two closings lose the last") << "QZ(FRONT_MCU)x)y" << "QZ(FRONT_MCU" << "QZ(FRONT_MCU" << false;
        // Here the expected text keeps its bracket, so the cut tag can equal only the minimum.
        QTest::newRow("voda") << "QZ(CTRL_VODA)" << "QZ(CTRL_VODA)" << "QZ(CTRL_VODA" << true;
    }

    void tags()
    {
        QFETCH(QString, tag);
        QFETCH(QString, expected);
        QFETCH(QString, minimum);
        QFETCH(bool, matches);
        QCOMPARE(FirmwareImage::tagMatches(expected, minimum, FirmwareImage::cutTag(tag)), matches);
    }

    void cutTag()
    {
        // The cut is made at the last closing bracket, not the first; a tag without one stays
        // whole.
        QCOMPARE(FirmwareImage::cutTag(QStringLiteral("QZ(A)b)c")), QStringLiteral("QZ(A)b"));
        QCOMPARE(FirmwareImage::cutTag(QStringLiteral("QZ(A")), QStringLiteral("QZ(A"));
    }

    void command()
    {
        QCOMPARE(FirmwareImage::upgradeCommand(2, 2, 0, 3, 5000), QByteArray("{Upgrade:2,2,0,3,5000}\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_FirmwareImage)
#include "tst_FirmwareImage.moc"
