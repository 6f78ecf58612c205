// The subtitle dialog against the emulator: the bitmap limits (computed from
// the font metrics of the test's own font), the text limit, the font limit,
// the solid underline in the bitmap the device received, "设置字幕" after a
// colour change, refusals, and the canvas item of the wall editing page.

#include "EditWindowFixture.h"

#include "ColorFont/CustomColorDialog.h"
#include "ColorFont/CustomFontDialog.h"
#include "ScreenOSD/ScreenOSDDialog.h"
#include "ScreenOSD/ScreenOSDWidget.h"
#include "ScreenOSD/SubtitleBitmap.h"

#include "Helper.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QJsonArray>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>

using namespace ClientTestDialogs;

namespace {

// One group of columns x 1 screens of the given size.
QJsonObject wall(int columns, const QSize &screen)
{
    // One output per screen, numbered from 0: ten columns give 0 to 9.
    QJsonArray outputs;
    for (int i = 0; i < columns; ++i)
        outputs.append(i);
    // The group is one row high, so the wall measures columns x screen width by one screen height;
    // 10 screens of 2000 make it 20000 wide.
    const QJsonArray groups{QJsonObject{{"name", "Wall"},
                                        {"rows", 1},
                                        {"columns", columns},
                                        {"screenWidth", screen.width()},
                                        {"screenHeight", screen.height()},
                                        {"outputs", outputs}}};
    return QJsonObject{{"screenGroups", groups}};
}

// The fixed family lets a test measure a text itself and expect the same size from the dialog,
// which gets this font through the device's settings.
QFont testFont(int pointSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(pointSize);
    return font;
}

// Answers every message box while it lives, recording the texts in order.
class BoxLog
{
public:
    // A message box blocks its caller in a nested event loop, so it has to be answered from a
    // timer, which still fires there. The log must therefore exist before the click that brings
    // the box up. The timer is a member, so polling stops when the log goes out of scope.
    BoxLog()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The cast gives null both when nothing is modal and when the modal window is another
            // kind of dialog; such windows are left alone.
            auto *box = qobject_cast<MessageBoxDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // The text is read before accept() closes the box.
            texts << messageText(box);
            box->accept();
        });
        m_timer.start(5);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// The longest run of set bits in one row of the device's bitmap.
int longestRun(const QByteArray &bitmap, int rowBits, int row)
{
    // Rows follow one another without a gap, so bit n = row * rowBits + column, most significant
    // bit first. With rowBits 16, row 1, column 1 gives n = 17: byte 2, mask 0x80 >> 1 = 0x40. A
    // clear bit sets the run back to 0.
    int best = 0;
    int run = 0;
    for (int column = 0; column < rowBits; ++column) {
        const qint64 n = qint64(row) * rowBits + column;
        const bool set = uchar(bitmap.at(int(n / 8))) & (0x80 >> (n % 8));
        run = set ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}

} // namespace

// Most tests build their own device with open(), which takes the wall and the font to test with,
// then drive the dialog through upload() or single clicks and compare the message boxes with what
// the device's model holds. canvasItemFollows works on the whole wall editing page instead and
// leaves the members below unset.
class tst_ScreenOSD : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void heightLimit_data();
    void heightLimit();
    void widthLimit_data();
    void widthLimit();
    void textLimit();
    void cutKeepsWholeCharacters_data();
    void cutKeepsWholeCharacters();
    void fontOver255IsTaken255();
    void underlineIsSolid();
    void bitOrder();
    void setAfterColourSendsTheUploadedText();
    void refusals_data();
    void refusals();
    void emptyTextIsRefused();
    void sliderAppliesOnRelease();
    void canvasItemFollows();

private:
    // The emulator with that configuration, the singleton logged in, the
    // device's subtitle in font, and the dialog shown.
    bool open(const QJsonObject &config, const QFont &font);
    QTextEdit *textEdit() const { return child<QTextEdit>(m_dialog.get(), "textEdit"); }
    // The text of the edit, then Upload; the boxes it showed.
    QStringList upload(const QString &text);

    // The control channel is given a pointer to this fixture's emulator, and the dialog works over
    // the login made through it, so the fixture has to outlive both.
    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<ControlChannel> m_control;
    std::unique_ptr<ScreenOSDDialog> m_dialog;
    QString m_error;
};

// Goes from user to owner: the dialog first, then the channel, then the device they depend on.
// Resetting an empty pointer does nothing, so this also suits a test that never called open().
void tst_ScreenOSD::cleanup()
{
    m_dialog.reset();
    m_control.reset();
    m_device.reset();
}

// Wall and font are put on the model before the client logs in, and the dialog is created last, so
// it starts from the finished state. The first step that fails returns false, which callers must
// check before they touch m_dialog.
bool tst_ScreenOSD::open(const QJsonObject &config, const QFont &font)
{
    m_device = std::make_unique<KestraneFixture>();
    if (!m_device->start())
        return false;
    QString error;
    if (!m_device->model().loadConfig(config, &error)) {
        qWarning() << error;
        return false;
    }
    // Reads the whole record, changes the font and writes it back, so the other subtitle settings
    // keep their values.
    NET_SDK::_SCREEN_OSD_INFO osd = m_device->model().osdInfo();
    osd.font = font;
    if (!m_device->model().setScreenOSDInfo(osd))
        return false;
    m_control = std::make_unique<ControlChannel>(&m_device->emulator());
    if (!m_device->connectSingleton())
        return false;
    m_dialog = std::make_unique<ScreenOSDDialog>();
    m_dialog->show();
    return QTest::qWaitForWindowExposed(m_dialog.get());
}

// The dialog must be open. Replacing the text alone sends nothing; the upload happens in the
// click, and its boxes are answered by the log created just before. An empty result means that no
// box appeared.
QStringList tst_ScreenOSD::upload(const QString &text)
{
    textEdit()->setPlainText(text);
    BoxLog boxes;
    QTest::mouseClick(child<QPushButton>(m_dialog.get(), "pushButtonUpload"), Qt::LeftButton);
    // Lets events posted by the click run while the log is still alive.
    QCoreApplication::processEvents();
    return boxes.texts;
}

void tst_ScreenOSD::heightLimit_data()
{
    QTest::addColumn<int>("wallHeight");
    QTest::newRow("1080 wall: 540 lines") << 1080;
    QTest::newRow("300 wall: 300 lines") << 300;
}

void tst_ScreenOSD::heightLimit()
{
    QFETCH(int, wallHeight);
    // The lower of the wall's height and 540 counts: 1080 gives 540, 300 gives 300.
    const int limit = qMin(wallHeight, 540);
    const QString text = QStringLiteral("Hg");
    // The largest font whose text fits, and the next one, from the metrics.
    int fits = 1;
    // Bounded: a font that stops growing must fail the test, not hang it.
    while (fits < 2000 && SubtitleBitmap::textRect(text, testFont(fits + 1)).height() <= limit)
        ++fits;
    // The exact height is kept, since the device must receive this number and not the limit.
    const int fitHeight = SubtitleBitmap::textRect(text, testFont(fits)).height();
    // Proves the loop stopped at the limit and not at its bound of 2000; otherwise the refusal
    // below would test nothing.
    QVERIFY(SubtitleBitmap::textRect(text, testFont(fits + 1)).height() > limit);

    // One point size too large: the box names the height and no bitmap reaches the device.
    QVERIFY(open(wall(1, QSize(1920, wallHeight)), testFont(fits + 1)));
    QCOMPARE(upload(text), QStringList{QStringLiteral("字幕高度超出了限制！")});
    QVERIFY(!m_device->model().subtitle().hasBitmap());

    // The second open() replaces the device, so the dialog tied to the first one has to go before
    // it.
    m_dialog.reset();
    QVERIFY(open(wall(1, QSize(1920, wallHeight)), testFont(fits)));
    QCOMPARE(upload(text), QStringList{QStringLiteral("上传字幕成功！")});
    QCOMPARE(m_device->model().subtitle().height(), fitHeight);
    QCOMPARE(m_device->model().osdInfo().bitmapHeight, fitHeight);
}

void tst_ScreenOSD::widthLimit_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<int>("paddedWidth"); // the text's width after rounding up; 0: any short text
    QTest::addColumn<int>("rowBits");     // what the device receives; 0: refused
    // Widths come in whole bytes, that is multiples of 8. The 20000 wall is cut to 15360 columns.
    // 1925 holds 240 whole bytes, 1920 columns, so a text of 1920 just fits and one of 1928 is
    // refused.
    QTest::newRow("20000 wall: 15360 columns") << 10 << 2000 << 0 << 15360;
    QTest::newRow("1925 wall, text rounds to 1920") << 1 << 1925 << 1920 << 1920;
    QTest::newRow("1925 wall, text rounds to 1928") << 1 << 1925 << 1928 << 0;
}

void tst_ScreenOSD::widthLimit()
{
    QFETCH(int, columns);
    QFETCH(int, screenWidth);
    QFETCH(int, paddedWidth);
    QFETCH(int, rowBits);
    const QFont font = testFont(12);
    QString text = QStringLiteral("Subtitle");
    if (paddedWidth > 0) {
        // A text whose bounding width rounds up to exactly paddedWidth.
        bool found = false;
        // Wide letters bring the text near the target and up to 15 narrow ones fill in the rest,
        // so a width falling in the right step of 8 can be met. Both loops stop at the first hit.
        for (int wide = 0; wide < 400 && !found; ++wide) {
            for (int narrow = 0; narrow < 16 && !found; ++narrow) {
                const QString candidate = QString(wide, QLatin1Char('m')) + QString(narrow, QLatin1Char('i'));
                if (SubtitleBitmap::textRect(candidate, font).width() == paddedWidth) {
                    text = candidate;
                    found = true;
                }
            }
        }
        // Without a matching text the test would quietly go on with "Subtitle" and miss the edge
        // it is meant for.
        QVERIFY2(found, "no text of that width in the test font");
    }
    const QRect rect = SubtitleBitmap::textRect(text, font);
    QVERIFY(open(wall(columns, QSize(screenWidth, 1080)), font));
    const QStringList boxes = upload(text);
    // A refused upload must leave the device without a bitmap, and the checks on sent data below
    // do not apply.
    if (rowBits == 0) {
        QCOMPARE(boxes, QStringList{QStringLiteral("字幕宽度超出了限制！")});
        QVERIFY(!m_device->model().subtitle().hasBitmap());
        return;
    }
    QCOMPARE(boxes, QStringList{QStringLiteral("上传字幕成功！")});
    const WallSubtitle &sent = m_device->model().subtitle();
    QCOMPARE(sent.rowBits(), rowBits);
    // The text's own width travels, not the row length.
    QCOMPARE(sent.width(), rect.width());
    QCOMPARE(sent.height(), rect.height());
    const NET_SDK::_SCREEN_OSD_INFO stored = m_device->model().osdInfo();
    // Bitmap and wall width are stored separately: in the first row 15360 columns on a wall of
    // 20000.
    QCOMPARE(stored.bitmapWidth, rowBits);
    QCOMPARE(stored.wallWidth, columns * screenWidth);
    QCOMPARE(stored.text, text);
    QVERIFY(stored.visible);
}

void tst_ScreenOSD::textLimit()
{
    QVERIFY(open(wall(1, QSize(1920, 1080)), testFont(12)));
    QTextEdit *edit = textEdit();
    edit->setFocus();
    // 509 letters, a line break and "b" come to 511 bytes, the most that is left alone.
    QTest::keyClicks(edit, QString(509, QLatin1Char('a')));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_B);
    // 511 bytes with the line break counted as a blank: left as typed.
    QCOMPARE(edit->toPlainText(), QString(509, QLatin1Char('a')) + QStringLiteral("\nb"));
    // The 512th byte triggers the cut: the "c" is dropped and the line break turns into a blank,
    // as the text is put back in its one-line form.
    QTest::keyClick(edit, Qt::Key_C);
    QCOMPARE(edit->toPlainText(), QString(509, QLatin1Char('a')) + QStringLiteral(" b"));
    // Typing goes on at the end, and stays under the limit.
    QTest::keyClick(edit, Qt::Key_D);
    QCOMPARE(edit->toPlainText(), QString(509, QLatin1Char('a')) + QStringLiteral(" b"));
}

void tst_ScreenOSD::cutKeepsWholeCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, a surrogate pair
    const QString han = QString::fromUtf8("\xE5\xAD\x97");      // three bytes
    QTest::newRow("511 ASCII bytes stay") << QString(511, QLatin1Char('a')) << QString(511, QLatin1Char('a'));
    QTest::newRow("512 ASCII bytes lose one") << QString(512, QLatin1Char('a')) << QString(511, QLatin1Char('a'));
    // 508 + 4 = 512 bytes, one too many. Keeping 511 would leave three bytes of the character, so
    // all four go and 508 remain.
    QTest::newRow("a pair across the limit goes whole")
        << QString(508, QLatin1Char('a')) + emoji << QString(508, QLatin1Char('a'));
    // 171 x 3 = 513 bytes is over the limit; 170 x 3 = 510 is the most that fits in whole
    // characters.
    QTest::newRow("three-byte characters") << QString(171, han.at(0)) << QString(170, han.at(0));
}

void tst_ScreenOSD::cutKeepsWholeCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString cut = SubtitleBitmap::cutToLimit(text);
    QCOMPARE(cut, expected);
    // The limit itself is excluded: a text must stay below MaxTextBytes when counted in UTF-8, not
    // in QString units.
    QVERIFY(cut.toUtf8().size() < SubtitleBitmap::MaxTextBytes);
    // A high surrogate at the end would be the first half of a pair whose second half was cut off.
    QVERIFY(cut.isEmpty() || !cut.at(cut.size() - 1).isHighSurrogate());
}

void tst_ScreenOSD::fontOver255IsTaken255()
{
    QVERIFY(open(wall(1, QSize(1920, 1080)), testFont(40)));
    int pointSizeWhileOpen = 0;
    // The size is read while the font dialog is still open, which shows that 300 is brought down
    // to 255 at once and not only when the dialog is accepted. Armed before the click, as the
    // dialog runs inside it.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<CustomFontDialog *>(modal);
        if (!dialog)
            return;
        dialog->fontDialog()->setCurrentFont(testFont(300));
        pointSizeWhileOpen = dialog->fontDialog()->currentFont().pointSize();
        dialog->fontDialog()->accept();
    }, m_dialog.get());
    click(m_dialog.get(), "pushButtonFont");
    QCOMPARE(pointSizeWhileOpen, 255);
    QCOMPARE(m_dialog->form()->workFont().pointSize(), 255);
    QVERIFY(child<QLabel>(m_dialog.get(), "labelCurrentFont")->text().endsWith(QStringLiteral("大小：255")));
}

void tst_ScreenOSD::underlineIsSolid()
{
    QFont underlined = testFont(48);
    underlined.setUnderline(true);
    // These letters reach below the baseline, where a line that skips ink would be broken up.
    const QString text = QStringLiteral("gjpqy gjpqy");
    const int textWidth = SubtitleBitmap::textRect(text, underlined).width();
    QVERIFY(open(wall(1, QSize(1920, 1080)), underlined));
    QCOMPARE(upload(text), QStringList{QStringLiteral("上传字幕成功！")});
    const WallSubtitle &sent = m_device->model().subtitle();
    int best = 0;
    // Any row may hold the line, so the best run over all rows counts. It must reach nine tenths
    // of the text's width: for 500 columns, 450.
    for (int row = 0; row < sent.height(); ++row)
        best = qMax(best, longestRun(sent.bitmap(), sent.rowBits(), row));
    // The line runs under the whole text, unbroken where it meets the descenders.
    QVERIFY2(best >= textWidth * 9 / 10, qPrintable(QStringLiteral("longest run %1 of %2").arg(best).arg(textWidth)));

    // The same text without the line has no such row.
    QFont plain = underlined;
    plain.setUnderline(false);
    QImage image = SubtitleBitmap::render(text, plain, sent.rowBits(), sent.height());
    // Rendered at the received row length and height and packed the same way, so longestRun reads
    // both bitmaps alike. A run under half the text's width here shows that the long one comes
    // from the underline and not from the letters.
    const QByteArray bytes = Helper::bitsToBytes2(SubtitleBitmap::threshold(image));
    int plainBest = 0;
    for (int row = 0; row < sent.height(); ++row)
        plainBest = qMax(plainBest, longestRun(bytes, sent.rowBits(), row));
    QVERIFY(plainBest < textWidth / 2);
}

void tst_ScreenOSD::bitOrder()
{
    // Bits 0, 9, 15 and 18 of 19: most significant bit first, the last byte padded.
    QBitArray bits(19);
    bits.setBit(0);
    bits.setBit(9);
    bits.setBit(15);
    bits.setBit(18);
    // Bit 0 gives 0x80; bits 9 and 15 are 0x40 and 0x01 of the second byte, together 0x41; bit 18
    // is 0x20 of the third. 19 bits need three bytes, and the five left over stay 0.
    QCOMPARE(Helper::bitsToBytes2(bits), QByteArray::fromHex("804120"));
    QCOMPARE(Helper::bitsToBytes2(QBitArray()), QByteArray());
}

void tst_ScreenOSD::setAfterColourSendsTheUploadedText()
{
    QVERIFY(open(wall(1, QSize(1920, 1080)), testFont(30)));
    QCOMPARE(upload(QStringLiteral("First")), QStringList{QStringLiteral("上传字幕成功！")});
    // A copy taken before the colour change, to compare the bitmap size with afterwards.
    const NET_SDK::_SCREEN_OSD_INFO uploaded = m_device->model().osdInfo();
    // Only the edit changes here. The settings sent by OK must go on describing the bitmap the
    // device already has, whose text is "First".
    textEdit()->setPlainText(QStringLiteral("Second, never uploaded"));
    answerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<CustomColorDialog *>(modal);
        if (!dialog)
            return;
        auto *colours = dialog->findChild<QColorDialog *>();
        colours->setCurrentColor(QColor(255, 200, 0));
        colours->accept();
    }, m_dialog.get());
    click(m_dialog.get(), "pushButtonForegroundColor");
    BoxLog boxes;
    click(m_dialog.get(), "pushButtonOk");
    // Storing the settings succeeds without any message box.
    QVERIFY(boxes.texts.isEmpty());
    const NET_SDK::_SCREEN_OSD_INFO stored = m_device->model().osdInfo();
    QCOMPARE(stored.text, QStringLiteral("First"));
    QCOMPARE(stored.bitmapWidth, uploaded.bitmapWidth);
    QCOMPARE(stored.bitmapHeight, uploaded.bitmapHeight);
    QCOMPARE(stored.textColor, QColor(255, 200, 0));
}

void tst_ScreenOSD::refusals_data()
{
    QTest::addColumn<QString>("op");
    // "op" names the device request that is made to fail: the bitmap itself, or the settings.
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("bitmap refused") << QStringLiteral("uploadScreenOSD") << QStringList{QStringLiteral("上传字幕失败！")};
    // No success box after settings that were not stored.
    QTest::newRow("settings refused") << QStringLiteral("setScreenOSDInfo")
                                      << QStringList{QStringLiteral("设置字幕参数失败！")};
}

void tst_ScreenOSD::refusals()
{
    QFETCH(QString, op);
    QFETCH(QStringList, boxes);
    QVERIFY(open(wall(1, QSize(1920, 1080)), testFont(30)));
    const NET_SDK::_SCREEN_OSD_INFO before = m_device->model().osdInfo();
    // The failure is set up after open(), so login and the dialog's start are not touched by it.
    QCOMPARE(m_control->execute(QStringLiteral("fail ") + op), QStringLiteral("ok"));
    QCOMPARE(upload(QStringLiteral("Refused")), boxes);
    // Whichever step fails, the device keeps its earlier text, and the dialog stays open and
    // usable.
    QCOMPARE(m_device->model().osdInfo().text, before.text);
    // visible stays as the device holds it.
    QCOMPARE(m_dialog->form()->osdInfo().visible, before.visible);
    QVERIFY(m_dialog->isVisible());
    QVERIFY(m_dialog->form()->isEnabled());
}

void tst_ScreenOSD::emptyTextIsRefused()
{
    QVERIFY(open(wall(1, QSize(1920, 1080)), testFont(30)));
    QCOMPARE(upload(QString()), QStringList{QStringLiteral("请填写字幕内容！")});
}

void tst_ScreenOSD::sliderAppliesOnRelease()
{
    QVERIFY(open(wall(1, QSize(1920, 1080)), testFont(30)));
    auto *slider = child<QSlider>(m_dialog.get(), "horizontalSliderAlpha");
    const int before = m_dialog->form()->osdInfo().backgroundColor.alpha();
    // Aims at about 120 of 255. Whole pixels may miss that, so the expected value is worked back
    // from x: a slider 90 wide gives x = 42 and 42 / (90 / 255) = 119.
    const int x = slider->width() * 120 / 255;
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    const int expected = qRound(x / (double(slider->width()) / 255));
    QCOMPARE(slider->value(), expected);
    // Not applied while the button is held.
    QCOMPARE(m_dialog->form()->osdInfo().backgroundColor.alpha(), before);
    // Releasing at the same spot leaves the value alone, so the change in alpha comes from the
    // release itself.
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, slider->height() / 2));
    QCOMPARE(m_dialog->form()->osdInfo().backgroundColor.alpha(), expected);
    // The edit previews the background with its alpha, written as #AARRGGBB in the style sheet.
    QVERIFY(textEdit()->styleSheet().contains(m_dialog->form()->osdInfo().backgroundColor.name(QColor::HexArgb)));
}

void tst_ScreenOSD::canvasItemFollows()
{
    EditWindowFixture f;
    QVERIFY2(f.open(), qPrintable(f.error()));
    // Counts the canvas nodes whose name starts with "TextNode"; the subtitle is expected to add
    // exactly one.
    auto textItems = [&f] {
        int count = 0;
        for (const QString &name : f.manager()->getAllNodeNames())
            count += name.startsWith(QStringLiteral("TextNode"));
        return count;
    };
    // The page's button opens the dialog.
    bool opened = false;
    answerNextModal([&](QWidget *modal) {
        opened = qobject_cast<ScreenOSDDialog *>(modal) != nullptr;
        // Rejects whatever dialog came up, so that the click returns and a wrong type fails the
        // check below instead of blocking.
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
    click(f.page, "pushButtonOSD");
    QVERIFY(opened);

    // A child of the page, as the page makes it; gone before the page goes.
    std::unique_ptr<ScreenOSDDialog> owned(new ScreenOSDDialog(f.page));
    ScreenOSDDialog &dialog = *owned;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    child<QTextEdit>(&dialog, "textEdit")->setPlainText(QStringLiteral("On the canvas"));
    {
        // The inner scope ends the log right after the upload, so it does not answer boxes in the
        // steps that follow.
        BoxLog boxes;
        click(&dialog, "pushButtonUpload");
        QCOMPARE(boxes.texts, QStringList{QStringLiteral("上传字幕成功！")});
    }
    QCOMPARE(textItems(), 1);
    QVERIFY(f.model().osdInfo().visible);
    // Close counts as accepting the dialog, not as a cancel.
    click(&dialog, "pushButtonClose");
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // With the dialog gone, the item is off the canvas and the device's visible flag is off as
    // well.
    owned.reset();
    QCOMPARE(textItems(), 0);
    QVERIFY(!f.model().osdInfo().visible);
    // The front panel switches it on again: the page hears of it.
    QCOMPARE(f.command(QStringLiteral("osd on")), QStringLiteral("ok"));
    // This change starts at the device and reaches the page later, hence the wait; the item comes
    // back with no dialog open.
    QTRY_COMPARE(textItems(), 1);
    QVERIFY(f.command(QStringLiteral("status")).contains(QStringLiteral("subtitle shown")));
    f.close();
}

KR_CLIENT_TEST_MAIN(tst_ScreenOSD)
#include "tst_ScreenOSD.moc"
