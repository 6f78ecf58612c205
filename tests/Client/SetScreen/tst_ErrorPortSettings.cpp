/*
 * Drives the dialog that splits output ports into a usable and a faulty list, against an emulated
 * device on loopback, and compares both what the lists show and what the device ends up storing.
 * Tests of the dialog alone log the singleton client in through connectDevice(); tests of the page
 * open a SetScreenPageFixture, which brings its own device. Ports are found by the number in the
 * items' data roles, so moves and sorting may change the rows freely. A modal dialog blocks the
 * call that opens it, so its answer is queued with answerNextModal() before that call.
 */
#include "SetScreenPageFixture.h"

#include "SetScreen/ErrorPortSettingsDialog.h"
#include "SetScreen/ErrorPortSettingsWidget.h"
#include "SetScreen/MyListWidgetItem.h"
#include "SetScreen/OutputCardListWidget.h"

#include "ControlChannel.h"

#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>

using namespace ClientTestDialogs;

namespace {

// Numbers come in row order, so a comparison checks the sorting as well as the membership.
QList<int> ports(QListWidget *list)
{
    QList<int> result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->data(MyListWidgetItem::PortRole).toInt();
    return result;
}

// The row is searched anew on each call because every move shifts rows. The result is null when
// the port is not in this list, so ask only for a port that is in it at that moment.
QListWidgetItem *itemOfPort(QListWidget *list, int port)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(MyListWidgetItem::PortRole).toInt() == port)
            return list->item(row);
    }
    return nullptr;
}

// The page's output list keeps the port number under its own role, hence a second reader beside
// ports().
QList<int> listedPorts(OutputCardListWidget *list)
{
    QList<int> result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->data(OutputCardListWidget::IndexRole).toInt();
    return result;
}

// Both ends are included: range(0, 15) gives the 16 ports of the default device. A last below
// first gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> result;
    for (int p = first; p <= last; ++p)
        result << p;
    return result;
}

void clickItem(QListWidget *list, QListWidgetItem *item)
{
    // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and not
    // to the list widget.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

// The press and release of the first click come before the double click.
void doubleClickItem(QListWidget *list, QListWidgetItem *item)
{
    // Taken once, so that both clicks hit the same spot even if the first one changes the view.
    const QPoint pos = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, pos);
}

// A drop as the list gets it from a drag of another list.
bool dropOnto(QListWidget *list, const QPoint &pos, const QMimeData *data)
{
    return ClientTestDialogs::dropOnto(list->viewport(), pos, data);
}

// QIcon has no comparison, so icons are rendered at one size and compared as images. The fixed
// format matters because images of different formats are unequal even with the same pixels.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(QSize(84, 80)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_ErrorPortSettings : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void noFaultyPortOkSendsEmptyList();
    void movesAndSorting();
    void labelsAndPictures();
    void dropRules();
    void refusedListKeepsTheDialogOpen();
    void cancelSendsNothing();
    void pageDropsFaultyPortsAtOnce();
    void frontPanelMarksPorts();

private:
    // A device on loopback with the client logged in; no main window.
    bool connectDevice(const QJsonObject &config = QJsonObject());

    // Set by connectDevice() only; it stays null in the tests that open m_page.
    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<SetScreenPageFixture> m_page;
};

// The configuration goes into the running device before the client logs in, so the client's
// initial data already has it. An empty configuration leaves the built-in model. The chain stops
// at the first failure and gives false, which the caller checks with QVERIFY.
bool tst_ErrorPortSettings::connectDevice(const QJsonObject &config)
{
    m_device = std::make_unique<KestraneFixture>();
    QString error;
    return m_device->start() && (config.isEmpty() || m_device->model().loadConfig(config, &error))
        && m_device->connectSingleton();
}

// Runs after a failed test too. The client is a singleton that outlives the test, so its
// connection is closed here, while the device still exists, and the next test starts logged out.
void tst_ErrorPortSettings::cleanup()
{
    m_page.reset();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device.reset();
}

// OK with nothing marked still sends exactly one request, carrying an empty list; treating it as
// "no change" and sending nothing would fail here.
void tst_ErrorPortSettings::noFaultyPortOkSendsEmptyList()
{
    QVERIFY(connectDevice());

    ErrorPortSettingsDialog dialog;
    QCOMPARE(dialog.size(), QSize(960, 540));
    // The title in the language the client runs in.
    QCOMPARE(dialog.windowTitle(), QCoreApplication::translate("ErrorPortSettingsDialog", "Error Port Settings"));
    ErrorPortSettingsWidget *form = dialog.form();
    QCOMPARE(ports(form->usableList()), range(0, 15));
    QCOMPARE(form->faultyList()->count(), 0);
    QCOMPARE(form->usableList()->currentRow(), 0);

    QStringList sent;
    // Connected after the login, so the login's requests stay out of the list. A refusal would be
    // recorded as "setErrorPortList refused" and fail the comparison below.
    QObject::connect(&m_device->emulator(), &DeviceEmulator::requestHandled, this,
                     [&sent](const QString &op, bool ok) { sent << op + (ok ? "" : " refused"); });
    answerNextModal([](QWidget *modal) { click(modal, "pushButtonOk"); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(sent, QStringList{"setErrorPortList"});
    QVERIFY(m_device->model().errorPorts().isEmpty());
}

// Takes ports through every way of moving them, in one run, so each step starts from the order the
// last one left. The buttons sort the list they fill, while a drop keeps the place it was given.
void tst_ErrorPortSettings::movesAndSorting()
{
    QVERIFY(connectDevice());
    ErrorPortSettingsDialog dialog;
    dialog.show();
    // The items must be laid out on an exposed window before their rectangles can be used as click
    // positions.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *usable = dialog.form()->usableList();
    QListWidget *faulty = dialog.form()->faultyList();

    // 9 goes over before 3, so {3, 9} proves that the button sorts; plain appending would give {9,
    // 3}.
    clickItem(usable, itemOfPort(usable, 9));
    click(dialog.form(), "pushButtonAdd");
    clickItem(usable, itemOfPort(usable, 3));
    click(dialog.form(), "pushButtonAdd");
    QCOMPARE(ports(faulty), (QList<int>{3, 9}));
    QCOMPARE(faulty->currentItem()->data(MyListWidgetItem::PortRole).toInt(), 3);

    // A dropped port lands where it is dropped, as a plain list item.
    QListWidgetItem *twelve = itemOfPort(usable, 12);
    // The model builds the same payload a real drag would carry. The caller owns it, hence the
    // unique_ptr.
    std::unique_ptr<QMimeData> payload(usable->model()->mimeData({usable->model()->index(usable->row(twelve), 0)}));
    const QRect first = faulty->visualItemRect(faulty->item(0));
    // One pixel below the top edge of row 0 still counts as above that item, so 12 lands in front
    // of 3. The middle of the row would be a drop on the item.
    QVERIFY(dropOnto(faulty, QPoint(first.center().x(), first.top() + 1), payload.get()));
    // The drag's source lets go of a moved item once the drop is done.
    delete usable->takeItem(usable->row(twelve));
    QCOMPARE(ports(faulty), (QList<int>{12, 3, 9}));

    // Taking 9 out does not sort what stays behind: 12 remains in front of 3.
    doubleClickItem(faulty, itemOfPort(faulty, 9));
    QCOMPARE(ports(faulty), (QList<int>{12, 3}));
    QCOMPARE(usable->currentItem()->data(MyListWidgetItem::PortRole).toInt(), 9);

    // The 14 ports still usable join 12 and 3, and the sorting puts 12 into its place again.
    click(dialog.form(), "pushButtonAddAll");
    QCOMPARE(usable->count(), 0);
    QCOMPARE(ports(faulty), range(0, 15));

    doubleClickItem(faulty, itemOfPort(faulty, 12));
    QCOMPARE(ports(usable), QList<int>{12});
    click(dialog.form(), "pushButtonRemoveAll");
    QCOMPARE(ports(usable), range(0, 15));
    QCOMPARE(faulty->count(), 0);
    // Nothing to move: nothing happens.
    click(dialog.form(), "pushButtonRemove");
    QCOMPARE(ports(usable), range(0, 15));
}

void tst_ErrorPortSettings::labelsAndPictures()
{
    QVERIFY(connectDevice(SetScreenPageFixture::loadConfig(QStringLiteral(SETSCREEN_FIXTURES "/wall_outputs.json"))));
    ErrorPortSettingsDialog dialog;
    QListWidget *usable = dialog.form()->usableList();
    QListWidget *faulty = dialog.form()->faultyList();
    // The stored list fills the dialog when it is built: port 14 starts as faulty, the other 15 as
    // usable.
    QCOMPARE(ports(faulty), QList<int>{14});
    QCOMPARE(usable->count(), 15);
    // The default label is the connector kind and the port number counted from 1, so port 0 reads
    // "HDMI 1". A name given to the port replaces the whole label, as with port 1.
    QCOMPARE(itemOfPort(usable, 0)->text(), QStringLiteral("HDMI 1"));
    QCOMPARE(itemOfPort(usable, 1)->text(), QStringLiteral("Lobby Left"));
    QCOMPARE(itemOfPort(usable, 4)->text(), QStringLiteral("4K-HDMI 5"));
    QCOMPARE(itemOfPort(faulty, 14)->text(), QStringLiteral("DVI 15"));
    QCOMPARE(itemOfPort(usable, 0)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(itemOfPort(usable, 0)->sizeHint(), QSize(212, 48));
    // The mark is the port's fault, not its signal.
    const QIcon dvi(QStringLiteral(":/device/resource/device/dvi_signal.png"));
    const QIcon dviLoss(QStringLiteral(":/device/resource/device/dvi_signal_loss.png"));
    QVERIFY(picture(itemOfPort(faulty, 14)->icon()) == picture(dviLoss));
    // Port 13 has no signal in this configuration, as outputListMarks() in the window test shows,
    // and still gets the normal picture here.
    QVERIFY(picture(itemOfPort(usable, 13)->icon()) == picture(dvi));
    QVERIFY(picture(itemOfPort(usable, 4)->icon())
            == picture(QIcon(QStringLiteral(":/device/resource/device/4k-hdmi_signal.png"))));
}

void tst_ErrorPortSettings::dropRules()
{
    QVERIFY(connectDevice());
    ErrorPortSettingsDialog dialog;
    for (QListWidget *list : {dialog.form()->usableList(), dialog.form()->faultyList()}) {
        QVERIFY(list->dragEnabled());
        QCOMPARE(list->defaultDropAction(), Qt::MoveAction);
        // A double click moves an item, so it must not open an editor for the label as well.
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(list->iconSize(), QSize(42, 40));
    }
    // A port goes to the faulty list by dragging, never back.
    QCOMPARE(dialog.form()->usableList()->dragDropMode(), QAbstractItemView::DragOnly);
    QCOMPARE(dialog.form()->faultyList()->dragDropMode(), QAbstractItemView::DragDrop);
    QListWidget *usable = dialog.form()->usableList();
    std::unique_ptr<QMimeData> payload(usable->model()->mimeData({usable->model()->index(3, 0)}));
    // The payload is a valid one from the list itself, so only the drop mode can refuse it. The
    // count of 16 then shows that nothing was copied.
    QVERIFY(!dropOnto(usable, usable->visualItemRect(usable->item(0)).center(), payload.get()));
    QCOMPARE(usable->count(), 16);
}

void tst_ErrorPortSettings::refusedListKeepsTheDialogOpen()
{
    QVERIFY(connectDevice());
    ErrorPortSettingsDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QListWidget *usable = dialog.form()->usableList();
    clickItem(usable, itemOfPort(usable, 5));
    click(dialog.form(), "pushButtonAdd");

    // Armed just before OK, so that the refusal meets this request.
    m_device->emulator().failNextCall(QStringLiteral("setErrorPortList"));
    BoxRecord box;
    answerBox(&box);
    click(dialog.form(), "pushButtonOk");
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("保存故障端口列表失败！"));
    QVERIFY(dialog.isVisible());
    // Rejected is 0 as well, so this alone would not tell a cancelled dialog from an open one; the
    // visibility check above does.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(ports(dialog.form()->faultyList()), QList<int>{5});
    QCOMPARE(usable->count(), 15);
    QVERIFY(m_device->model().errorPorts().isEmpty());
    // The client's own copy must not run ahead of the device: after a refusal port 5 is still
    // usable there too.
    QVERIFY(DeviceConfigManage::getInstance()->getOutputCardPortInfo(5).portUsable);
}

// Moves live in the two lists only, so even a full "add all" leaves no trace on the device when
// the dialog is cancelled.
void tst_ErrorPortSettings::cancelSendsNothing()
{
    QVERIFY(connectDevice());
    ErrorPortSettingsDialog dialog;
    QStringList sent;
    QObject::connect(&m_device->emulator(), &DeviceEmulator::requestHandled, this,
                     [&sent](const QString &op, bool) { sent << op; });
    answerNextModal([](QWidget *modal) {
        click(modal, "pushButtonAddAll");
        click(modal, "pushButtonCancel");
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(sent, QStringList());
}

void tst_ErrorPortSettings::pageDropsFaultyPortsAtOnce()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    OutputCardListWidget *list = m_page->page()->outputList();
    QCOMPARE(listedPorts(list), range(0, 15));
    DeviceConfigManage *other = m_page->device().newClient();
    QVERIFY(other);
    // Created before the change, so a notification that arrives while the dialog is still open is
    // counted.
    QSignalSpy changed(other, &DeviceConfigManage::outputcardChanged);

    answerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<ErrorPortSettingsDialog *>(modal);
        // QVERIFY here leaves only the lambda. The failure is recorded, but the test function goes
        // on after the click.
        QVERIFY(dialog);
        QListWidget *usable = dialog->form()->usableList();
        for (int port : {2, 6}) {
            clickItem(usable, itemOfPort(usable, port));
            click(dialog->form(), "pushButtonAdd");
        }
        click(dialog->form(), "pushButtonOk");
    });
    click(m_page->page(), "pushButtonSetErrorPort");
    // Taken from the reply: the list follows before any notification.
    QList<int> expected = range(0, 15);
    expected.removeAll(2);
    expected.removeAll(6);
    QCOMPARE(listedPorts(m_page->page()->outputList()), expected);
    QCOMPARE(m_page->model().errorPorts(), (QList<int>{2, 6}));
    QVERIFY(!DeviceConfigManage::getInstance()->getOutputCardPortInfo(2).portUsable);
    // The signal may have come during the click, and wait() would then stand by for a further one,
    // so the count is looked at first.
    QVERIFY(changed.count() > 0 || changed.wait());
    QVERIFY(!other->getOutputCardPortInfo(6).portUsable);
}

void tst_ErrorPortSettings::frontPanelMarksPorts()
{
    m_page = std::make_unique<SetScreenPageFixture>();
    QVERIFY2(m_page->open(), qPrintable(m_page->error()));
    ControlChannel front(&m_page->device().emulator());
    QCOMPARE(front.execute(QStringLiteral("error-ports 4 5")), QStringLiteral("ok"));
    // The change starts at the device, so the page learns of it through the event loop and the
    // check has to be retried.
    QTRY_COMPARE(listedPorts(m_page->page()->outputList()), (QList<int>{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    QVERIFY(front.execute(QStringLiteral("status")).contains(QStringLiteral("faulty outputs: 4 5")));
    // A number outside 0 to 15 and a word that is no number are both errors, but only the word is
    // answered with the usage.
    QVERIFY(front.execute(QStringLiteral("error-ports 99")).startsWith(QLatin1String("error")));
    QVERIFY(front.execute(QStringLiteral("error-ports x")).startsWith(QLatin1String("error: usage")));
    // Without arguments the command clears the list, which brings ports 4 and 5 back on the page.
    QCOMPARE(front.execute(QStringLiteral("error-ports")), QStringLiteral("ok"));
    QTRY_COMPARE(listedPorts(m_page->page()->outputList()), range(0, 15));
    QVERIFY(front.execute(QStringLiteral("status")).contains(QStringLiteral("faulty outputs: none")));
}

// The .moc include below is needed because the Q_OBJECT class is declared in this .cpp and not in
// a header.
KR_CLIENT_TEST_MAIN(tst_ErrorPortSettings)
#include "tst_ErrorPortSettings.moc"
