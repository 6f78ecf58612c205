// The EDID detail page against the emulator: OK writes the working file raw
// and uploads it to the page's input; its failure reports and what it keeps.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "KestraneFixture.h"

#include "DetailedEdidWidget/DetailedEdidWidget.h"
#include "EdidModel/DetailedResolutionListClass.h"

#include "UploadManager.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace ClientTestDialogs;

namespace {

// The resource holds more than the base block: a written copy of it is expected to be 256 bytes,
// two blocks of 128. The helpers that build a variant therefore cut it with left(128) first.
QByteArray builtinEdid()
{
    QFile file(QStringLiteral(":/edid/edid-hdmi"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A file that cannot be opened reads as empty, just like an empty file. Comparing the result with
// the device's bytes therefore proves something only once one side is known to hold data.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets the last byte of the block so that its 128 bytes add up to 0 modulo 256. If the first 127
// sum to 0x10, the byte becomes 0xF0; if they sum to 0, 256 wraps to 0 in the quint8. The array
// must already hold the whole block, and the call must come after the last change to it.
void fixChecksum(QByteArray &edid, int block)
{
    quint8 sum = 0;
    for (int i = 0; i < 127; ++i)
        sum = quint8(sum + quint8(edid.at(block * 128 + i)));
    edid[block * 128 + 127] = char(quint8(256 - sum));
}

// The built-in EDID's base block with its two detailed timings turned into
// text descriptors.
QByteArray withoutTimings()
{
    QByteArray edid = builtinEdid().left(128);
    // Byte 126 counts the extension blocks. The cut to 128 bytes dropped them, so the count has to
    // say 0 as well.
    edid[126] = 0;
    for (const int offset : {54, 72}) {
        // Five header bytes and 13 text bytes fill the 18 bytes of a descriptor exactly, so
        // replace() shifts nothing behind it. The leading zero bytes, where a timing has its pixel
        // clock, mark it as no detailed timing.
        QByteArray text = QByteArray::fromHex("000000FE00") + QByteArray("NO ROOM     \n", 13);
        edid.replace(offset, 18, text);
    }
    fixChecksum(edid, 0);
    return edid;
}

// A base block whose four descriptors all carry standard timings (8 + 4 x 6
// of them): the model keeps them, which leaves no descriptor for a detailed
// timing.
QByteArray withoutTimingSlot()
{
    QByteArray edid = builtinEdid().left(128);
    edid[126] = 0;
    // The index goes into the low bits of the second byte. With 0 to 31 passed in below, the codes
    // run from 0xC0 to 0xDF in that byte and all 32 differ, so none can be dropped as a duplicate.
    const auto code = [](int i) { return QByteArray::fromHex("d1") + char(0xC0 | i); };
    for (int i = 0; i < 8; ++i)
        edid.replace(38 + 2 * i, 2, code(i));
    for (int d = 0; d < 4; ++d) {
        // 5 header bytes, 6 codes of 2 bytes and the closing 0x0A make 18, the size of the
        // descriptor being replaced.
        QByteArray descriptor = QByteArray::fromHex("000000fa00");
        for (int i = 0; i < 6; ++i)
            descriptor += code(8 + 6 * d + i);
        descriptor += char(0x0A);
        edid.replace(54 + 18 * d, 18, descriptor);
    }
    fixChecksum(edid, 0);
    return edid;
}

// Despite the name it reads the timing at any index, from a fresh EDIDClass, so the value comes
// from the file and not from the page. It returns -1 when the file does not load or has no timing
// there, which no expected width equals.
int firstHActive(const QString &path, int index)
{
    EDIDClass edid;
    if (!edid.LoadFile(path, true))
        return -1;
    DetailedResolutionClass timing(0);
    return edid.GetDetailedList()->Get(index, timing) ? timing.GetHActive() : -1;
}

} // namespace

// QtTest runs init() before and cleanup() after each test or data row, so the emulator and the
// page are new each time. The temporary folder belongs to the test object and lives through the
// whole run, so files left in it are seen by later tests.
class tst_DetailedEdidWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void documentWithoutTimingsGetsTheEdit();
    void onlyFirstTimingReplaced();
    void textWorkingFileWrittenRaw();
    void refusedUploadKeepsFileAndSendsAgain();
    void exportStaysEnabled();
    void headerlessDocumentIsNotSent();
    void timingThatCannotBeStored_data();
    void timingThatCannotBeStored();

private:
    void load(const QByteArray &edid);
    void typeHActive(const QString &text);
    QString pressOk();

    // Declared before the page, so that the page also goes first when the members are destroyed
    // without cleanup().
    std::unique_ptr<KestraneFixture> m_fixture;
    std::unique_ptr<DetailedEdidWidget> m_page;
    QTemporaryDir m_dir;
    QString m_file;
};

void tst_DetailedEdidWidget::init()
{
    m_fixture = std::make_unique<KestraneFixture>();
    QVERIFY2(m_fixture->start(), qPrintable(m_fixture->error()));
    QVERIFY2(m_fixture->connectSingleton(), qPrintable(m_fixture->error()));
    m_page = std::make_unique<DetailedEdidWidget>();
    m_file = m_dir.filePath(QStringLiteral("work.bin"));
    // An earlier test may have left its working file here; without this, a test could read old
    // bytes as newly written ones.
    QFile::remove(m_file);
    m_page->setWorkingFile(m_file);
    m_page->setEdidIndex(1);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    // Exposed does not mean active, and a field gets the keyboard focus only in the active window.
    QApplication::setActiveWindow(m_page.get());
}

void tst_DetailedEdidWidget::cleanup()
{
    // The page goes while the connection it was built on still exists.
    m_page.reset();
    m_fixture.reset();
}

// Puts the EDID straight into the page's document through a separate source file, so the working
// file is still untouched when OK is pressed. A failed check in here leaves only this helper; the
// calling test runs on.
void tst_DetailedEdidWidget::load(const QByteArray &edid)
{
    const QString source = m_dir.filePath(QStringLiteral("source.bin"));
    QFile out(source);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(edid);
    out.close();
    QVERIFY(m_page->document().LoadFile(source, true));
}

void tst_DetailedEdidWidget::typeHActive(const QString &text)
{
    auto *edit = child<QLineEdit>(m_page.get(), "lineEditHActive");
    edit->setFocus();
    // The first typed key replaces the selection. An empty text would therefore leave the old
    // value in place.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QString tst_DetailedEdidWidget::pressOk()
{
    BoxRecord box;
    // Must be set up before the click, because the message box appears while the click is being
    // handled and the text is read straight after it.
    answerBox(&box);
    QTest::mouseClick(child<QPushButton>(m_page.get(), "pushButtonOk"), Qt::LeftButton);
    return box.text;
}

void tst_DetailedEdidWidget::documentWithoutTimingsGetsTheEdit()
{
    load(withoutTimings());
    // Makes sure of the premise: the edit has to be added to an empty list, not put over an
    // existing timing.
    QCOMPARE(m_page->document().GetDetailedList()->GetCount(), 0);
    typeHActive(QStringLiteral("1280"));
    QCOMPARE(pressOk(), QStringLiteral("EDID更新成功！"));
    QCOMPARE(firstHActive(m_file, 0), 1280);
    QCOMPARE(m_fixture->model().edidStore().portEdid(1), readAll(m_file));
    // The page stays as it was.
    QVERIFY(m_page->isVisible());
    QCOMPARE(child<QLineEdit>(m_page.get(), "lineEditHActive")->text(), QStringLiteral("1280"));
}

void tst_DetailedEdidWidget::onlyFirstTimingReplaced()
{
    const QString source = m_dir.filePath(QStringLiteral("hdmi.bin"));
    QFile out(source);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(builtinEdid());
    out.close();
    QVERIFY(m_page->document().LoadFile(source, true));
    typeHActive(QStringLiteral("1600"));
    QCOMPARE(pressOk(), QStringLiteral("EDID更新成功！"));
    QCOMPARE(firstHActive(m_file, 0), 1600);
    // The second timing keeps its own width, and the size of 256 shows that the extension block
    // was written too.
    QCOMPARE(firstHActive(m_file, 1), 1360);
    QCOMPARE(readAll(m_file).size(), 256);
}

void tst_DetailedEdidWidget::textWorkingFileWrittenRaw()
{
    const QString text = m_dir.filePath(QStringLiteral("work.txt"));
    m_page->setWorkingFile(text);
    load(builtinEdid());
    QCOMPARE(pressOk(), QStringLiteral("EDID更新成功！"));
    // The .txt suffix must not switch the writer to a text form: the file starts with the eight
    // binary header bytes.
    QVERIFY(readAll(text).startsWith(QByteArray::fromHex("00ffffffffffff00")));
    QCOMPARE(m_fixture->model().edidStore().portEdid(1), readAll(text));
}

void tst_DetailedEdidWidget::refusedUploadKeepsFileAndSendsAgain()
{
    load(builtinEdid());
    // Fails one upload. The file is written before the upload, so it is there although the device
    // refused.
    m_fixture->emulator().failNextCall(QStringLiteral("uploadEdid"));
    QCOMPARE(pressOk(), QStringLiteral("EDID更新失败！"));
    const QByteArray written = readAll(m_file);
    // Without this, the last comparison could pass with two empty arrays.
    QVERIFY(!written.isEmpty());
    QVERIFY(m_fixture->model().edidStore().portEdid(1).isEmpty());
    QCOMPARE(pressOk(), QStringLiteral("EDID更新成功！"));
    QCOMPARE(m_fixture->model().edidStore().portEdid(1), written);
}

void tst_DetailedEdidWidget::exportStaysEnabled()
{
    auto *ok = child<QPushButton>(m_page.get(), "pushButtonOk");
    auto *exportButton = child<QPushButton>(m_page.get(), "pushButtonExport");
    QVERIFY(ok->isEnabled());
    typeHActive(QStringLiteral("x"));
    QVERIFY(!ok->isEnabled());
    // Export is left enabled with an unusable value, unlike in the timing dialog's form, where it
    // follows OK. Pressing it then has to be refused by the writer, which timingThatCannotBeStored
    // covers.
    QVERIFY(exportButton->isEnabled());
    typeHActive(QStringLiteral("1920"));
    QVERIFY(ok->isEnabled());
}

// A document that never got an EDID (no header) is refused by the writer:
// the old file stays and the device is not touched.
void tst_DetailedEdidWidget::headerlessDocumentIsNotSent()
{
    // The known content shows whether the refused write truncated or replaced the file. No EDID is
    // loaded here, so the document is as the page created it.
    QFile old(m_file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    QCOMPARE(pressOk(), QStringLiteral("写入文件失败！"));
    QCOMPARE(readAll(m_file), QByteArray("old"));
    QVERIFY(m_fixture->model().edidStore().portEdid(1).isEmpty());
}

void tst_DetailedEdidWidget::timingThatCannotBeStored_data()
{
    QTest::addColumn<bool>("slotLeft");    // the document has room for a timing
    QTest::addColumn<bool>("exportButton"); // the Export button, else OK
    QTest::newRow("no detailed slot, OK") << false << false;
    QTest::newRow("no detailed slot, Export") << false << true;
    // There is no OK row for this case, since OK is disabled while the timing is not encodable.
    QTest::newRow("not encodable, Export") << true << true;
}

// When the edit cannot go into the document, writing the document without it
// would look like success: both writers refuse, and nothing is written or sent.
void tst_DetailedEdidWidget::timingThatCannotBeStored()
{
    QFETCH(bool, slotLeft);
    QFETCH(bool, exportButton);
    load(slotLeft ? builtinEdid() : withoutTimingSlot());
    if (!slotLeft) {
        QCOMPARE(m_page->document().GetDetailedList()->GetCount(), 0);
        // A count of 0 alone also fits a document that still has room, such as the one from
        // withoutTimings(); the maximum of 0 is what says that no slot is left.
        QCOMPARE(m_page->document().GetDetailedList()->GetMaxCount(), 0);
    } else {
        typeHActive(QStringLiteral("x"));
        QVERIFY(!m_page->currentTiming().IsEncodable());
    }
    QFile old(m_file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const QString exported = m_dir.filePath(QStringLiteral("export.bin"));
    QFile::remove(exported);

    BoxRecord box;
    QPointer<QWidget> boxParent;
    // For Export, the file dialog may still be open when the wait for the message box begins. It
    // is passed as the widget to ignore, so that it is not taken for the box; for OK there is
    // nothing to ignore.
    const auto answerWriteBox = [&box, &boxParent](QWidget *ignore) {
        answerNextModal(
            [&box, &boxParent](QWidget *modal) {
                box.seen = true;
                box.text = messageText(modal);
                boxParent = modal->parentWidget();
                qobject_cast<QDialog *>(modal)->accept();
            },
            ignore);
    };
    if (exportButton) {
        auto *exportButtonWidget = child<QPushButton>(m_page.get(), "pushButtonExport");
        QVERIFY(exportButtonWidget->isEnabled());
        answerFileDialog(exported, [&](QFileDialog *files) { answerWriteBox(files); });
        QTest::mouseClick(exportButtonWidget, Qt::LeftButton);
    } else {
        answerWriteBox(nullptr);
        QTest::mouseClick(child<QPushButton>(m_page.get(), "pushButtonOk"), Qt::LeftButton);
    }
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("写入文件失败！"));
    // The box has to belong to the page and not to the file dialog that came before it.
    QCOMPARE(boxParent.data(), static_cast<QWidget *>(m_page.get()));
    QVERIFY(!QFile::exists(exported));
    QCOMPARE(readAll(m_file), QByteArray("old"));
    QVERIFY(m_fixture->model().edidStore().portEdid(1).isEmpty());
}

KR_CLIENT_TEST_MAIN(tst_DetailedEdidWidget)
#include "tst_DetailedEdidWidget.moc"
