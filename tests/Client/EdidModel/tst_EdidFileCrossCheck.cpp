// Our file forms against edid-decode, the reference decoder of the EDID
// tools: it reads our raw and hexadecimal text files with correct checksums,
// turns our text into exactly our raw file, and our loader reads its hex dump
// back into the same blocks.

#include "EdidModelFixture.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace EdidModelFixture;

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray output;
};

// Runs the decoder to its end and returns what it wrote. The channels are merged so that messages
// on the error channel are searched too.
Run decode(const QString &decoder, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(decoder, arguments);
    process.waitForFinished(-1);
    // A crash gives -1, which sets it apart from the decoder's own exit codes of zero and above.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

// Returns an empty array when the file cannot be opened, so the callers test for emptiness before
// they trust a comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray savedRaw(EDIDClass &edid)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    return edid.WriteFile(&buffer, 1, "model") ? out : QByteArray();
}

} // namespace

// Q_OBJECT stands in a source file here, so the moc output has to be included at the end of it.
class tst_EdidFileCrossCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void crossCheck_data();
    void crossCheck();

private:
    QString m_decoder;
};

void tst_EdidFileCrossCheck::initTestCase()
{
    m_decoder = QStandardPaths::findExecutable("edid-decode");
    // A skip in initTestCase skips the whole class, so crossCheck can rely on m_decoder being set.
    if (m_decoder.isEmpty())
        QSKIP("edid-decode is not installed");
}

void tst_EdidFileCrossCheck::crossCheck_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char *name : {"edid-hdmi", "edid-dvi", "one", "eight"})
        QTest::newRow(name) << QByteArray(name);
}

void tst_EdidFileCrossCheck::crossCheck()
{
    QFETCH(QByteArray, name);
    QTemporaryDir dir;
    const QString bin = dir.filePath("ours.bin");
    const QString txt = dir.filePath("ours.txt");
    EDIDClass edid;
    {
        QByteArray content = fileFixture(name);
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        QVERIFY(edid.LoadFile(&buffer, true));
    }
    QVERIFY(edid.SaveFile(bin, 1, "model"));
    QVERIFY(edid.SaveFile(txt, 4, "model"));
    const QByteArray ours = readFile(bin);
    QVERIFY(!ours.isEmpty());

    for (const QString &path : {bin, txt}) {
        // The exit code is not tested here; the check rests on there being output and on its
        // checksum lines.
        const Run checked = decode(m_decoder, {"-c", path});
        QVERIFY2(!checked.output.isEmpty(), qPrintable(path));
        // A wrong checksum is reported on its own "Checksum:" line as
        // "Checksum: 0x.. (should be 0x..)".
        for (const QByteArray &line : checked.output.split('\n'))
            if (line.contains("Checksum:"))
                QVERIFY2(!line.contains("should be"), line.constData());
    }

    const QString converted = dir.filePath("converted.bin");
    const Run raw = decode(m_decoder, {"-o", "raw", txt, converted});
    // Any normal exit passes, since the byte comparison below decides whether the conversion
    // worked. This line mainly shows the decoder's output after a crash.
    QVERIFY2(raw.exitCode >= 0, raw.output.constData());
    QCOMPARE(readFile(converted), ours);

    const QString hex = dir.filePath("decoder.hex");
    decode(m_decoder, {"-o", "hex", bin, hex});
    const QByteArray hexText = readFile(hex);
    QVERIFY2(!hexText.isEmpty(), "edid-decode wrote no hex dump");
    // A fresh document, so that nothing left from the first load can hide a block the hex dump
    // failed to bring back.
    EDIDClass back;
    QVERIFY(back.LoadFile(hex, true));
    QCOMPARE(savedRaw(back), ours);
}

QTEST_GUILESS_MAIN(tst_EdidFileCrossCheck)
#include "tst_EdidFileCrossCheck.moc"
