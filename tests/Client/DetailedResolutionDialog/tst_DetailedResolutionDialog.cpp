/*
 * Drives the timing editor through its form, as a user would, and compares field texts, colours
 * and enabled states with the timing held behind them. Some tests use the bare widget; others use
 * the dialog around it, where mode 0 saves a named resolution record and mode 1 writes an EDID
 * working file. Tests that need a device start an emulator and check what reached its model.
 * ResolutionManager is one instance for the whole run and the tests do not clear it, so they use
 * their own record indexes or compare with a count taken beforehand. Answers to message boxes and
 * file dialogs are set up before the click that opens them.
 */
#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"
#include "EdidModelFixture.h"
#include "KestraneFixture.h"

#include "DetailedResolutionDialog/DetailedResolutionDialog.h"
#include "DetailedResolutionDialog/DetailedResolutionWidget.h"
#include "DetailedResolutionDialog/FilterSuffix.h"

#include "ResolutionListFile.h"
#include "ResolutionManager.h"

#include "ui_DetailedTimingForm.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ClientTestDialogs;
using Form = Ui::DetailedResolutionDialog;

namespace {

// The checks compare whole style sheet strings, so these must match the form's text exactly. White
// marks a field that counts as input, grey one that is worked out from the others, and red a value
// that cannot be used.
const QString White = QStringLiteral("color: #ffffff");
const QString Grey = QStringLiteral("color: #a0a0a4");
const QString Red = QStringLiteral("color: #ff0000");

// A widget shown as the active window, so that typed keys and focus work.
struct ShownWidget
{
    // The window has to be active before a test types, or typeInto() waits for a focus that does
    // not come. A failed check here leaves only the constructor, and the test goes on.
    ShownWidget()
    {
        widget.show();
        widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widget));
    }
    Form *ui() const { return widget.form(); }
    DetailedResolutionWidget widget;
};

// Clears the field with a key of its own, so an empty text really empties it. Taking the focus
// also makes the previously edited field lose it, and some tests call this on a second field for
// that effect alone. The form sees each step: for 1920 the texts are empty, 1, 19, 192 and 1920.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Sets just the fields the tests look at and leaves the rest, sizes and porches included, as the
// record's constructor made them. Mode 0 is the Manual entry of the selector.
NET_SDK::_RESOLUTION_INFO manualRecord(int index, double clock, int rate)
{
    NET_SDK::_RESOLUTION_INFO r;
    r.index = index;
    r.name = QStringLiteral("r%1").arg(index);
    r.timingMode = 0;
    r.pixelClock = clock;
    r.refreshRate = rate;
    return r;
}

// 1920 x 1080 interlaced at 60 Hz, 74.25 MHz, both polarities positive.
QByteArray descriptor1080i()
{
    return EdidModelFixture::bytes({0x01, 0x1D, 0x80, 0x18, 0x71, 0x1C, 0x16, 0x20, 0x58, 0x2C, 0x25, 0x00, 0x00,
                                    0x00, 0x00, 0x00, 0x00, 0x9E});
}

// Writes one base block with the descriptor as its detailed timing and returns the path, or an
// empty string on failure, which callers must check. The file is closed when the function returns,
// so it can be imported at once.
QString writeEdid(const QTemporaryDir &dir, const QString &name, const QByteArray &descriptor)
{
    using namespace EdidModelFixture;
    const QString path = dir.filePath(name);
    QFile file(path);
    // The checksum goes on last, over the finished block. Anything but 128 bytes written counts as
    // a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(withChecksum(baseBlock(3, {descriptor}))) != 128)
        return QString();
    return path;
}

} // namespace

// Each test builds what it needs on the stack. Where an emulator fixture is used it is declared
// before the dialog, so the dialog is destroyed first.
class tst_DetailedResolutionDialog : public QObject
{
    Q_OBJECT

private slots:
    void defaultFormShowsManual()
    {
        DetailedResolutionWidget widget;
        QCOMPARE(widget.form()->comboBoxTiming->count(), 14);
        QCOMPARE(widget.form()->comboBoxTiming->currentText(), QStringLiteral("Manual"));
        QCOMPARE(widget.currentTiming().GetTimingMode(), 0);
        QCOMPARE(widget.form()->lineEditHActive->text(), QString::number(widget.currentTiming().GetHActive()));
        // isHidden() is used because the widget is not shown here: isVisible() would be false for
        // any field, hidden on purpose or not.
        QVERIFY(widget.form()->lineEditName->isHidden());
        QVERIFY(widget.form()->pushButtonOk->isEnabled());
    }

    void typingKeepsTextAndCallsSetterPerKey()
    {
        ShownWidget shown;
        QLineEdit *edit = shown.ui()->lineEditHActive;
        // Emptied before the spy is attached, so the clearing is not counted and the four signals
        // are the four digits. A form that wrote its own text back during typing would add signals
        // or change the text.
        typeInto(edit, QString());
        QSignalSpy changes(edit, &QLineEdit::textChanged);
        QTest::keyClicks(edit, QStringLiteral("1920"));
        QCOMPARE(changes.count(), 4);
        QCOMPARE(edit->text(), QStringLiteral("1920"));
        QCOMPARE(shown.widget.currentTiming().GetHActive(), 1920);
    }

    void emptiedFieldShowsZeroAfterFocusLeaves()
    {
        ShownWidget shown;
        typeInto(shown.ui()->lineEditHFront, QString());
        QCOMPARE(shown.widget.currentTiming().GetHFront(), 0);
        // The timing already has 0, but the field stays empty while it has the focus, so that the
        // user can go on typing a new number.
        QCOMPARE(shown.ui()->lineEditHFront->text(), QString());
        // Typing into another field moves the focus away, and that brings up the 0.
        typeInto(shown.ui()->lineEditHSync, QStringLiteral("44"));
        QCOMPARE(shown.ui()->lineEditHFront->text(), QStringLiteral("0"));
    }

    void lettersInRateFieldTurnRedAndStay()
    {
        ShownWidget shown;
        typeInto(shown.ui()->lineEditVRate, QStringLiteral("abc"));
        // Moving on refreshes the form, but unlike an emptied field the unusable text is kept, so
        // the user can see what blocks OK.
        typeInto(shown.ui()->lineEditHSync, QStringLiteral("44"));
        QCOMPARE(shown.ui()->lineEditVRate->text(), QStringLiteral("abc"));
        QCOMPARE(shown.ui()->lineEditVRate->styleSheet(), Red);
        QVERIFY(!shown.ui()->pushButtonOk->isEnabled());
    }

    void enabledStatesByMode_data()
    {
        // The mode is the index in the selector, and each flag stands for a group of fields that
        // are switched together. The calculator row is the one that splits them: front porch and
        // sync can be edited there, while the vertical back porch, blank and total are results.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hPorches");
        QTest::addColumn<bool>("vBack");
        QTest::addColumn<bool>("hRate");
        QTest::addColumn<bool>("clock");
        QTest::newRow("Manual") << 0 << true << true << true << true;
        QTest::newRow("calculator") << 13 << true << false << false << true;
        QTest::newRow("Automatic PC") << 1 << false << false << false << false;
        QTest::newRow("CVT-RB") << 10 << false << false << false << false;
    }

    void enabledStatesByMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, hPorches);
        QFETCH(bool, vBack);
        QFETCH(bool, hRate);
        QFETCH(bool, clock);
        ShownWidget shown;
        Form *ui = shown.ui();
        ui->comboBoxTiming->setCurrentIndex(mode);
        QCOMPARE(ui->lineEditHActive->isEnabled(), true);
        QCOMPARE(ui->lineEditVActive->isEnabled(), true);
        QCOMPARE(ui->lineEditVRate->isEnabled(), true);
        // The flag covers the vertical front porch and sync as well as the horizontal fields. In
        // the calculator mode lineEditVFront is therefore enabled while lineEditVBack is not.
        for (QLineEdit *e : {ui->lineEditHFront, ui->lineEditHSync, ui->lineEditHBack, ui->lineEditHBlank,
                             ui->lineEditHTotal, ui->lineEditVFront, ui->lineEditVSync})
            QCOMPARE(e->isEnabled(), hPorches);
        for (QLineEdit *e : {ui->lineEditVBack, ui->lineEditVBlank, ui->lineEditVTotal})
            QCOMPARE(e->isEnabled(), vBack);
        QCOMPARE(ui->comboBoxHPolarity->isEnabled(), hPorches);
        QCOMPARE(ui->lineEditHRate->isEnabled(), hRate);
        QCOMPARE(ui->lineEditPClock->isEnabled(), clock);
        // Outside Manual the refresh rate is the input and shows so.
        if (mode != 0)
            QCOMPARE(ui->lineEditVRate->styleSheet(), White);
    }

    void hTotalEditMakesTotalsActive()
    {
        ShownWidget shown;
        Form *ui = shown.ui();
        // Counted from the present total, so the typed value is a change whatever the default
        // timing is.
        typeInto(ui->lineEditHTotal, QString::number(shown.widget.currentTiming().GetHTotal() + 8));
        QCOMPARE(ui->lineEditHTotal->styleSheet(), White);
        QCOMPARE(ui->lineEditHBack->styleSheet(), Grey);
        QCOMPARE(ui->lineEditHBlank->styleSheet(), Grey);
        // The vertical total turns white although just the horizontal one was edited: the choice
        // between back porch, blank and total holds for both directions.
        QCOMPARE(ui->lineEditVTotal->styleSheet(), White);
        QCOMPARE(ui->lineEditVBack->styleSheet(), Grey);
        QCOMPARE(ui->lineEditVBlank->styleSheet(), Grey);
    }

    void okAndExportFollowEncodable()
    {
        ShownWidget shown;
        Form *ui = shown.ui();
        // Far above 4095, the most that the 12 bits for the active width in an EDID detailed
        // timing can hold.
        typeInto(ui->lineEditHActive, QStringLiteral("99999"));
        QVERIFY(!shown.widget.currentTiming().IsEncodable());
        QVERIFY(!ui->pushButtonOk->isEnabled());
        // This form ties Export to the same condition as OK; the EDID page leaves its Export
        // button enabled.
        QVERIFY(!ui->pushButtonExport->isEnabled());
        QCOMPARE(ui->lineEditHActive->styleSheet(), Red);
        typeInto(ui->lineEditHActive, QStringLiteral("1280"));
        QVERIFY(ui->pushButtonOk->isEnabled());
        QVERIFY(ui->pushButtonExport->isEnabled());
    }

    void minusOneRecordSelectsNoItem()
    {
        NET_SDK::_RESOLUTION_INFO r = manualRecord(200, 148.5, 60);
        // No selector entry has this mode, so the selector shows nothing. The fields then behave
        // as in an automatic mode: the active size can be edited, the porches and the clock
        // cannot.
        r.timingMode = -1;
        QVERIFY(ResolutionManager::getInstance()->add(r, false));
        ShownWidget shown;
        shown.widget.setResolution(200);
        QCOMPARE(shown.ui()->comboBoxTiming->currentIndex(), -1);
        QVERIFY(shown.ui()->lineEditHActive->isEnabled());
        QVERIFY(!shown.ui()->lineEditHFront->isEnabled());
        QVERIFY(!shown.ui()->lineEditPClock->isEnabled());
    }

    void blankNameIsRefusedInResolutionMode()
    {
        DetailedResolutionDialog dialog;
        dialog.setMode(0);
        dialog.setResolution(-1);
        // Spaces alone have to count as no name, so a plain test for an empty string would not be
        // enough.
        dialog.setName(QStringLiteral("   "));
        dialog.show();
        // Taken as a difference, because other tests may have left records in the shared manager.
        const int before = int(ResolutionManager::getInstance()->items().size());
        BoxRecord box;
        answerBox(&box);
        click(&dialog, "pushButtonOk");
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("名称不能为空！"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(int(ResolutionManager::getInstance()->items().size()), before);
    }

    void edidModeWritesWorkingFileWithoutName()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("edid.bin"));
        QFile hdmi(QStringLiteral(":/edid/edid-hdmi"));
        QVERIFY(hdmi.open(QIODevice::ReadOnly));
        // Kept for the comparison below, which shows that OK really rewrote the file.
        const QByteArray original = hdmi.readAll();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();
        DetailedResolutionDialog dialog;
        dialog.setMode(1);
        QVERIFY(dialog.Import(path));
        // The empty name that mode 0 refuses must not stop OK in this mode.
        dialog.setName(QString());
        // setText() emits textChanged like typing does, so the edit reaches the timing although
        // the dialog is not shown yet and has no focus.
        dialog.centralForm()->form()->lineEditHActive->setText(QStringLiteral("1600"));
        dialog.show();
        click(&dialog, "pushButtonOk");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written.size() % 128, 0);
        QVERIFY(written != original);
        // A second widget reads the file, so the 1600 comes from the disk and not from the
        // dialog's memory.
        DetailedResolutionWidget reread;
        QVERIFY(reread.Import(path));
        QCOMPARE(reread.currentTiming().GetHActive(), 1600);
    }

    // With 32 standard timings the four descriptors all hold standard
    // timings: the edit has no detailed slot left, and the working file must
    // not be written as if it had been stored.
    void editWithoutDetailedSlotWritesNothing()
    {
        using namespace EdidModelFixture;
        QByteArray base = baseBlock(3, {});
        // The eight standard timing places take the codes 0x31 to 0x38, and the descriptors below
        // go on with 0x39 to 0x50. That makes 32 different ones, so none can be merged and free a
        // descriptor.
        for (int i = 0; i < 8; ++i)
            base.replace(38 + 2 * i, 2, bytes({0x31 + i, 0x40}));
        for (int d = 0; d < 4; ++d) {
            QByteArray payload;
            for (int i = 0; i < 6; ++i)
                payload += bytes({0x39 + 6 * d + i, 0x40});
            // Six codes of two bytes and this end byte make the 13 bytes of payload that, with the
            // 5 header bytes, fill an 18-byte descriptor.
            payload += char(0x0A);
            base.replace(54 + 18 * d, 18, displayDescriptor(0xFA, payload));
        }
        const QByteArray original = withChecksum(base);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("edid.bin"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();

        DetailedResolutionDialog dialog;
        dialog.setMode(1);
        QVERIFY(!dialog.Import(path)); // no detailed timing to edit
        // Import reports false, yet the path is taken over as the working file. OK therefore has a
        // target it could damage, which is what the rest of the test is about.
        QCOMPARE(dialog.centralForm()->workingFile(), path);
        dialog.show();
        BoxRecord box;
        answerBox(&box);
        click(&dialog, "pushButtonOk");
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QCoreApplication::translate("DetailedResolutionDialog", "Failed to write file!"));
        QVERIFY(dialog.isVisible());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, since a file rewritten without the edit would still be a valid
        // EDID.
        QCOMPARE(file.readAll(), original);
    }

    // An imported interlaced timing can be made progressive: the 720 lines
    // typed afterwards are 720 lines, and the HDTV table has their timing.
    void interlacedImportCanBeMadeProgressive()
    {
        QTemporaryDir dir;
        const QString path = writeEdid(dir, QStringLiteral("edid.bin"), descriptor1080i());
        QVERIFY(!path.isEmpty());
        ShownWidget shown;
        QVERIFY(shown.widget.Import(path));
        auto *scan = child<QCheckBox>(&shown.widget, "checkBoxInterlaced");
        QVERIFY(scan);
        QVERIFY(scan->isChecked());
        // For an interlaced timing the label gives the lines of the whole frame; for a progressive
        // one the number is left out.
        QCOMPARE(shown.ui()->labelActiveLines->text(), QStringLiteral("lines = 1080"));

        QTest::mouseClick(scan, Qt::LeftButton);
        QVERIFY(!scan->isChecked());
        // A reference to the widget's own timing, not a copy, so the checks further down see the
        // state after each later edit.
        const DetailedResolutionClass &timing = shown.widget.currentTiming();
        QVERIFY(!timing.GetInterlaced());
        QCOMPARE(shown.ui()->lineEditVActive->text(), QStringLiteral("1080"));
        QCOMPARE(shown.ui()->labelActiveLines->text(), QStringLiteral("lines"));

        shown.ui()->comboBoxTiming->setCurrentIndex(2); // Automatic HDTV
        typeInto(shown.ui()->lineEditHActive, QStringLiteral("1280"));
        typeInto(shown.ui()->lineEditVActive, QStringLiteral("720"));
        typeInto(shown.ui()->lineEditVRate, QStringLiteral("60"));
        QCOMPARE(timing.GetVActive(), 720);
        // The stored field is checked besides the getter: a timing still treated as interlaced
        // could report 720 while holding the lines of one field, 360.
        QCOMPARE(timing.vActive, 720);
        // With this front porch the totals are 1650 by 750, that is 370 blank pixels and 30 blank
        // lines around 1280 x 720.
        QCOMPARE(timing.GetHFront(), 110);
        QCOMPARE(timing.GetHTotal(), 1650);
        QCOMPARE(timing.GetVTotal(), 750);
        QCOMPARE(shown.ui()->lineEditVTotal->text(), QStringLiteral("750"));

        // And back: the frame is interlaced again, in its interlaced form.
        QTest::mouseClick(scan, Qt::LeftButton);
        QVERIFY(timing.GetInterlaced());
        QCOMPARE(shown.ui()->labelActiveLines->text(), QStringLiteral("lines = 720"));
    }

    // The Import button shows the imported timing as it is stored, so the
    // selector says Manual, and the next edit keeps the rest of the timing.
    void importButtonSelectsManual()
    {
        QTemporaryDir dir;
        const QString path = writeEdid(dir, QStringLiteral("import.bin"), descriptor1080i());
        QVERIFY(!path.isEmpty());
        ShownWidget shown;
        Form *ui = shown.ui();
        // Starts away from Manual, which is the default, so that Manual afterwards can come only
        // from the import.
        ui->comboBoxTiming->setCurrentIndex(9); // CVT standard
        QCOMPARE(shown.widget.currentTiming().GetTimingMode(), 9);
        answerFileDialog(path);
        QTest::mouseClick(ui->pushButtonImport, Qt::LeftButton);
        QTRY_COMPARE(ui->lineEditHActive->text(), QStringLiteral("1920"));
        // The file dialog took the activation, and typeInto() needs the window to be active again.
        shown.widget.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&shown.widget));
        QCOMPARE(ui->comboBoxTiming->currentText(), QStringLiteral("Manual"));
        QCOMPARE(shown.widget.currentTiming().GetTimingMode(), 0);
        QVERIFY(ui->lineEditHFront->isEnabled());
        QCOMPARE(ui->lineEditHFront->text(), QStringLiteral("88"));
        typeInto(ui->lineEditHSync, QStringLiteral("40"));
        QCOMPARE(shown.widget.currentTiming().GetHFront(), 88);
        QCOMPARE(shown.widget.currentTiming().GetHSync(), 40);
        // Lines of one field: the 1125 lines of the interlaced frame give 562.5 per field, stored
        // as 562. Editing the sync width leaves this and the front porch as imported.
        QCOMPARE(shown.widget.currentTiming().GetVTotal(), 562);
    }

    void filterSuffix_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("expected");
        // The suffix comes from the pattern in the filter's brackets and is added only to a path
        // that has none. A suffix the user typed is kept even when it disagrees with the filter,
        // as .txt does with *.dat below.
        QTest::newRow("csv appended") << "/x/a" << "CSV File (*.csv)" << "/x/a.csv";
        QTest::newRow("dat appended") << "/x/a" << "配置文件(*.dat)" << "/x/a.dat";
        QTest::newRow("suffix kept") << "/x/a.txt" << "配置文件(*.dat)" << "/x/a.txt";
        QTest::newRow("upper suffix kept") << "/x/a.BIN" << "BIN File (*.bin)" << "/x/a.BIN";
    }

    void filterSuffix()
    {
        QFETCH(QString, path);
        QFETCH(QString, filter);
        QFETCH(QString, expected);
        QCOMPARE(FilterSuffix::withSuffix(path, filter), expected);
    }

    void clockPair_data()
    {
        QTest::addColumn<double>("clock");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("m");
        // The non-zero pairs here fit clock = 27 x m / d: 27 x 22 / 4 is 148.5 and 27 x 22 / 8 is
        // 74.25. Where no exact pair turns up the result is close instead: 27 x 69 / 74 is about
        // 25.176 for 25.175. A clock of 0 gives the pair 0, 0.
        QTest::newRow("148.5") << 148.5 << 4 << 22;
        QTest::newRow("74.25") << 74.25 << 8 << 22;
        QTest::newRow("65") << 65.0 << 27 << 65;
        QTest::newRow("25.175") << 25.175 << 74 << 69;
        QTest::newRow("0") << 0.0 << 0 << 0;
        // Every built-in row carries the pair the search gives.
        QFile file(QStringLiteral(":/data/resolutions.dat"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::set<NET_SDK::_RESOLUTION_INFO> list;
        QVERIFY(ResolutionListFile::parse(file.readAll(), &list));
        // The list is a set, so a record that was lost or fell together with another one shows up
        // in the count.
        QCOMPARE(int(list.size()), 16);
        for (const auto &r : list)
            QTest::newRow(qPrintable(r.name)) << r.pixelClock << r.dClock << r.mClock;
    }

    void clockPair()
    {
        QFETCH(double, clock);
        QFETCH(int, d);
        QFETCH(int, m);
        // Started at -1, so that outputs left unset cannot pass for the 0, 0 expected in the last
        // fixed row.
        int dClock = -1;
        int mClock = -1;
        DetailedResolutionWidget::findClockPair(clock, &dClock, &mClock);
        QCOMPARE(dClock, d);
        QCOMPARE(mClock, m);
    }

    // Resolution mode against the emulator.
    void refusedCustomTimingMeansNoAdd()
    {
        KestraneFixture fixture(DeviceModel::Kind::Matrix);
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        QVERIFY2(fixture.connectSingleton(), qPrintable(fixture.error()));
        // The fault is used up by one call, which lets the second OK below succeed without any
        // change to the emulator.
        fixture.emulator().setFault(QStringLiteral("setResolutionCustom"), 1, DeviceEmulator::Fault::Fail);
        const auto before = fixture.model().resolutions();
        DetailedResolutionDialog dialog;
        dialog.setMode(0);
        dialog.setResolution(-1);
        dialog.setName(QStringLiteral("New"));
        dialog.show();
        BoxRecord box;
        answerBox(&box);
        click(&dialog, "pushButtonOk");
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("保存失败！"));
        QVERIFY(dialog.isVisible());
        QCOMPARE(fixture.model().resolutions().size(), before.size());
        // The journal proves the order: the custom timing is sent first, and after its refusal the
        // list is not touched at all. The unchanged size alone would not show a request that was
        // sent and turned down.
        for (const QString &entry : fixture.emulator().journal())
            QVERIFY2(!entry.startsWith(QLatin1String("addResolution")), qPrintable(entry));

        // The next OK goes through: the device has the timing, then the list.
        click(&dialog, "pushButtonOk");
        // Waits for the result, since saving to the device need not be finished when the click
        // returns.
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(fixture.model().resolutionBook().hasCustomTiming());
        QCOMPARE(fixture.model().resolutionBook().customTiming().name, QStringLiteral("New"));
        QCOMPARE(fixture.model().resolutions().size(), before.size() + 1);
    }

    // A 59.94 Hz timing keeps its clock through Edit and OK.
    void manualRecordKeepsItsClock()
    {
        KestraneFixture fixture;
        QVERIFY2(fixture.start(), qPrintable(fixture.error()));
        QVERIFY2(fixture.connectSingleton(), qPrintable(fixture.error()));
        // The record holds a whole rate of 60 beside a clock that belongs to 59.94 Hz. Working the
        // clock out again from 60 would lose that: a frame of 2200 x 1125 needs 148.5 MHz at 60 Hz
        // and 148.35 at 59.94.
        NET_SDK::_RESOLUTION_INFO r = manualRecord(7, 148.35, 60);
        QVERIFY(ResolutionManager::getInstance()->add(r, true));
        DetailedResolutionDialog dialog;
        dialog.setMode(0);
        dialog.setModify(true);
        dialog.setResolution(7);
        QCOMPARE(dialog.centralForm()->form()->lineEditPClock->text(), QStringLiteral("148.35"));
        dialog.show();
        click(&dialog, "pushButtonOk");
        QTRY_COMPARE(dialog.result(), int(QDialog::Accepted));
        const NET_SDK::_RESOLUTION_INFO stored = ResolutionManager::getInstance()->item(7);
        QCOMPARE(stored.pixelClock, 148.35);
        QCOMPARE(stored.refreshRate, 60);
        QCOMPARE(stored.timingMode, 0);
        int d = 0;
        int m = 0;
        // The expected pair comes from the same search that clockPair() checks on its own, so this
        // test asks only whether the record was saved with the pair for its clock.
        DetailedResolutionWidget::findClockPair(148.35, &d, &m);
        QCOMPARE(stored.dClock, d);
        QCOMPARE(stored.mClock, m);
        // Finding the record in the set says no more than that the set's ordering treats the two
        // as equal. The clock is therefore read from the found record as well, which is valid only
        // because this count was 1.
        QCOMPARE(fixture.model().resolutionBook().records().count(stored), size_t(1));
        QCOMPARE(fixture.model().resolutionBook().records().find(stored)->pixelClock, 148.35);
    }

    void titleByMode()
    {
        DetailedResolutionDialog add;
        add.setMode(0);
        add.show();
        QCOMPARE(add.windowTitle(), QStringLiteral("添加分辨率"));
        DetailedResolutionDialog edit;
        edit.setMode(0);
        // In mode 0 this flag makes the difference between the add title and the modify title; the
        // EDID title depends on the mode alone.
        edit.setModify(true);
        edit.show();
        QCOMPARE(edit.windowTitle(), QStringLiteral("修改分辨率"));
        QCOMPARE(edit.centralForm()->form()->pushButtonOk->text(), QCoreApplication::translate("DetailedResolutionDialog", "Ok"));
        // The dialogs are shown here, so isVisible() tells the modes apart: the interlaced box
        // belongs to the EDID mode, and the name field is missing there.
        QVERIFY(!edit.centralForm()->form()->checkBoxInterlaced->isVisible());
        DetailedResolutionDialog edid;
        edid.setMode(1);
        edid.show();
        QCOMPARE(edid.windowTitle(), QStringLiteral("EDID设置"));
        QVERIFY(!edid.centralForm()->form()->lineEditName->isVisible());
        QVERIFY(edid.centralForm()->form()->pushButtonExport->isVisible());
        QVERIFY(edid.centralForm()->form()->checkBoxInterlaced->isVisible());
    }
};

KR_CLIENT_TEST_MAIN(tst_DetailedResolutionDialog)
#include "tst_DetailedResolutionDialog.moc"
