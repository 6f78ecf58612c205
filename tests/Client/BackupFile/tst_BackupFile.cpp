/*
 * Checks the backup file format: exact bytes for the header and small lists, write and read back
 * for full contents, stored sample files, and refusal of damaged input. Pieces are serialised
 * through written(), whole files through BackupFile::write() and read(). The matrix flag selects
 * the end of the file: scene data and routes for a matrix, a window list otherwise, so it must be
 * the same for writing and reading. Numbers are big-endian, and strings have a four-byte length in
 * front, as QDataStream writes them.
 */
#include "BackupFile/BackupFile.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

using namespace NET_SDK;

namespace {

// Runs one of the list writers on a memory buffer and returns the raw bytes. The stream version is
// set before writing because QDataStream's encoding of types depends on it; with the default, the
// bytes could change with the Qt release.
QByteArray written(const std::function<void(QDataStream &)> &write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(BackupFile::StreamVersion);
    write(out);
    return bytes;
}

// Fills the sections with values that differ from the defaults, so that a field lost on the way
// shows up. The password is there to be looked for in the file and must not be found.
BackupFile::Contents sample(bool matrix)
{
    BackupFile::Contents c;
    c.dev.machineType = 7;
    c.dev.serialNumber = QStringLiteral("SN-1");
    c.dev.uhdInputCount = 2;
    c.dev.fanSpeed = FAN_SPEED_LOW;
    c.dev.exctrlBaudRate = 9600;
    c.dev.lcdText = QStringLiteral("Hall A");
    c.net.ip = QStringLiteral("127.0.0.9");
    c.net.port = 5001;
    _RESOLUTION_INFO r;
    r.index = 3;
    r.name = QStringLiteral("1080p");
    r.pixelClock = 148.5;
    c.resolutions.insert(r);
    _USER_INFO u;
    u.id = 1;
    u.name = QStringLiteral("op");
    u.password = QStringLiteral("secret");
    u.role = 1;
    // Flag 4 is stored after flag 15, out of its numeric place, so clearing just this one reveals
    // a wrong order.
    u.rights[4] = false;
    c.users.insert(u);
    _INPUT_GROUP_INFO g;
    g.index = 0;
    g.name = QStringLiteral("Cams");
    g.inputPorts = {1, 3};
    c.inputGroups.insert(g);
    _SCREEN_GROUP_INFO sg;
    sg.index = 0;
    sg.name = QStringLiteral("Wall");
    // The scenes are deliberately not ascending: the list has to keep its order, unlike the input
    // ports, which are a sorted set.
    sg.pollingScenes = {2, 0};
    _SCREEN_MAP_INFO screen;
    screen.index = 0;
    screen.groupIndex = 0;
    screen.outputPort = 4;
    sg.screens.insert(screen);
    c.screenGroups.insert(sg);
    _WINDOW_INFO w;
    w.id = 5;
    w.groupIndex = 0;
    w.layer = 2;
    w.name = QStringLiteral("W");
    w.background = true;
    _SCENE_INFO s;
    s.index = 4;
    s.groupIndex = 0;
    s.name = QStringLiteral("A");
    s.carriedInts = {{1, 2, 3, 4, 5, 6}};
    s.windows.insert(w);
    c.scenes.insert(s);
    if (matrix) {
        // The length is given because the data is binary: two control bytes and five letters make
        // 7.
        c.sceneData = QByteArray("\x01\x02scene", 7);
        c.routes = {{0, 1}, {1, -1}};
    } else {
        c.windows.insert(w);
    }
    return c;
}

} // namespace

class tst_BackupFile : public QObject
{
    Q_OBJECT

private slots:
    void header()
    {
        const QByteArray file = BackupFile::write(BackupFile::Contents(), false);
        // Four bytes of signature are followed by four bytes of packed version.
        QCOMPARE(file.left(8).toHex(' '), QByteArray("20 22 11 25 01 00 00 04"));
        // Different texts can pack to one word: a last part of 20 comes out like 4. Unpacking adds
        // a leading V, which the packed texts here do not have.
        QCOMPARE(BackupFile::packVersion(QStringLiteral("1.0.0.20")), BackupFile::packVersion(QStringLiteral("1.0.0.4")));
        QCOMPARE(BackupFile::unpackVersion(0x01000004), QStringLiteral("V1.0.0.4"));
    }

    void layout()
    {
        // An empty list is one int 0; a group without polling scenes or
        // screens ends with two zero counts.
        QCOMPARE(written([](QDataStream &o) { BackupFile::writeInputGroupList(o, {}); }).toHex(), QByteArray("00000000"));
        _SCREEN_GROUP_INFO bare;
        bare.index = 1;
        const QByteArray group = written([&](QDataStream &o) { BackupFile::writeScreenGroupList(o, {bare}); });
        QVERIFY(group.endsWith(QByteArray(8, '\0')));
        // Null and empty names: 0xFFFFFFFF and 0; both read back empty.
        _INPUT_GROUP_INFO nullName;
        nullName.index = 0;
        const QByteArray withNull = written([&](QDataStream &o) { BackupFile::writeInputGroupList(o, {nullName}); });
        // Offset 8 skips the list count and the group's index, four bytes each, and lands on the
        // length of the name.
        QCOMPARE(withNull.mid(8, 4).toHex(), QByteArray("ffffffff"));
        // A window record: ten ints, a string and five one-byte flags.
        _WINDOW_INFO w;
        w.name = QStringLiteral("");
        // The first 4 is the list count, the second the length of the empty name; the sum is 53
        // bytes. A null name would take the same room.
        QCOMPARE(written([&](QDataStream &o) { BackupFile::writeWindowList(o, {w}); }).size(), 4 + 40 + 4 + 5);
    }

    // QDataStream writes a QString as big-endian UTF-16, so a search for plain text alone could
    // not find a leaked password. The second pattern is its first three letters in that form, with
    // the length given because of the zero bytes.
    void passwordsNeverWritten()
    {
        const QByteArray file = BackupFile::write(sample(false), false);
        QVERIFY(!file.contains(QStringLiteral("secret").toUtf8()));
        QVERIFY(!file.contains(QByteArray("\0s\0e\0c", 6)));
    }

    // Two groups with index 0 are written by hand: count 2, then index, name and a port count of 0
    // for each. A repeated index is not an error: the stream stays Ok, and the set keeps the entry
    // it already has.
    void firstDuplicateWins()
    {
        QByteArray bytes = written([](QDataStream &o) {
            o << qint32(2) << qint32(0) << QStringLiteral("first") << qint32(0) << qint32(0) << QStringLiteral("second")
              << qint32(0);
        });
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(BackupFile::StreamVersion);
        std::set<_INPUT_GROUP_INFO> groups;
        BackupFile::readInputGroupList(in, groups);
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(int(groups.size()), 1);
        QCOMPARE(groups.begin()->name, QStringLiteral("first"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("matrix");
        QTest::newRow("wall") << false;
        QTest::newRow("matrix") << true;
    }

    // Contents must come back as written, except for the password, which reads as empty. Flag 4
    // off beside flag 5 on shows that the special storage order is undone. The window count is 1
    // for the wall and 0 for the matrix.
    void roundTrip()
    {
        QFETCH(bool, matrix);
        const BackupFile::Contents c = sample(matrix);
        BackupFile::Contents back;
        QCOMPARE(BackupFile::read(BackupFile::write(c, matrix), matrix, &back), BackupFile::ReadResult::Ok);
        QCOMPARE(back.dev.serialNumber, c.dev.serialNumber);
        QCOMPARE(back.dev.exctrlBaudRate, 9600);
        QCOMPARE(back.net.ip, c.net.ip);
        QCOMPARE(back.resolutions.begin()->pixelClock, 148.5);
        QCOMPARE(back.users.begin()->password, QString());
        QCOMPARE(back.users.begin()->rights[4], false);
        QCOMPARE(back.users.begin()->rights[5], true);
        QCOMPARE(back.inputGroups.begin()->inputPorts, (std::set<int>{1, 3}));
        QCOMPARE(back.screenGroups.begin()->pollingScenes, (QList<int>{2, 0}));
        QCOMPARE(back.screenGroups.begin()->screens.begin()->outputPort, 4);
        QCOMPARE(back.scenes.begin()->carriedInts[5], 6);
        QVERIFY(back.scenes.begin()->windows.begin()->background);
        QCOMPARE(back.sceneData, c.sceneData);
        QCOMPARE(back.routes, c.routes);
        QCOMPARE(int(back.windows.size()), int(c.windows.size()));
    }

    // The golden seed files under the fuzz corpus pin the layout against
    // bytes made outside this code.
    void goldenFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matrix");
        // The rights of the one account, by flag number ("1" on); empty: no account.
        QTest::addColumn<QString>("rights");
        QTest::newRow("wall") << "wall" << false << QString();
        QTest::newRow("matrix") << "matrix" << true << QString();
        // Stored as flags 0 to 3, 5 to 15, then 4.
        QTest::newRow("wall with an account") << "wall_with_account" << false << "1101011111101111";
    }

    // Reading a stored file and writing it again has to give the same bytes, so a change made
    // alike in reader and writer, which a round trip would miss, fails here.
    void goldenFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, matrix);
        QFETCH(QString, rights);
        QFile file(QStringLiteral(KR_CORPUS_DIR "/") + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        BackupFile::Contents c;
        QCOMPARE(BackupFile::read(bytes, matrix, &c), BackupFile::ReadResult::Ok);
        QCOMPARE(c.dev.lcdText, QStringLiteral("LCD"));
        QCOMPARE(c.inputGroups.begin()->inputPorts, (std::set<int>{1, 3}));
        QCOMPARE(int(c.users.size()), rights.isEmpty() ? 0 : 1);
        if (!rights.isEmpty()) {
            QCOMPARE(c.users.begin()->name, QStringLiteral("op"));
            // The flags are put together in numeric order, not stored order. In the expected text
            // flags 2, 4 and 11 are off.
            QString read;
            for (bool right : c.users.begin()->rights)
                read += right ? QLatin1Char('1') : QLatin1Char('0');
            QCOMPARE(read, rights);
        }
        QCOMPARE(BackupFile::write(c, matrix), bytes);
    }

    // Every truncation point of a sound file reads as damaged; so do the
    // wrong header words, huge counts and a matrix tail whose two lengths differ.
    void damaged()
    {
        // Lengths from 0 to one byte short of the whole are tried. The test asks for anything but
        // Ok, since the reason depends on the place: an empty file is NotBackup, not Damaged. A
        // null target makes read() a pure check.
        for (const bool matrix : {false, true}) {
            const QByteArray file = BackupFile::write(sample(matrix), matrix);
            for (int cut = 0; cut < file.size(); ++cut) {
                const BackupFile::ReadResult r = BackupFile::read(file.left(cut), matrix, nullptr);
                QVERIFY2(r != BackupFile::ReadResult::Ok, qPrintable(QStringLiteral("cut at %1").arg(cut)));
            }
        }
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("matrix");
        QTest::addColumn<int>("result");
        const QByteArray wall = BackupFile::write(BackupFile::Contents(), false);
        QByteArray signature = wall;
        signature[0] = 0x21;
        QByteArray version = wall;
        // Byte 7 is the low byte of the version word, so 4 becomes 5.
        version[7] = 5;
        // With empty contents the wall file ends in the window count. Its four zero bytes are
        // replaced by the largest positive int, with no records behind it.
        QByteArray hugeCount = wall.left(wall.size() - 4);
        hugeCount.append(QByteArray::fromHex("7fffffff"));
        // After the header come the machine type and then a string length of 2^31 with no
        // characters behind it. fromHex() skips the space.
        QByteArray hugeString = wall.left(8);
        hugeString.append(QByteArray::fromHex("00000002 80000000"));
        BackupFile::Contents m;
        m.sceneData = "abcd";
        QByteArray tailL = BackupFile::write(m, true);
        // The matrix tail stores the length of its data twice, here 4 and 4. Changing the low byte
        // of the first to 3 makes the two disagree.
        const int at = tailL.indexOf(QByteArray::fromHex("00000004 00000004"));
        tailL[at + 3] = 3;
        QTest::newRow("signature") << signature << false << int(BackupFile::ReadResult::NotBackup);
        QTest::newRow("version") << version << false << int(BackupFile::ReadResult::VersionMismatch);
        QTest::newRow("count 2^31-1") << hugeCount << false << int(BackupFile::ReadResult::Damaged);
        QTest::newRow("string 2^31") << hugeString << false << int(BackupFile::ReadResult::Damaged);
        QTest::newRow("matrix L") << tailL << true << int(BackupFile::ReadResult::Damaged);
        QTest::newRow("wall file as matrix") << wall << true << int(BackupFile::ReadResult::Damaged);
        QTest::newRow("empty") << QByteArray() << false << int(BackupFile::ReadResult::NotBackup);
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, matrix);
        QFETCH(int, result);
        QCOMPARE(int(BackupFile::read(bytes, matrix, nullptr)), result);
    }
};

// No window is needed, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(tst_BackupFile)
#include "tst_BackupFile.moc"
