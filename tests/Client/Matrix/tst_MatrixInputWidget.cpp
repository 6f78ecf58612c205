/*
 * Tests the matrix page's input list on its own, in a MatrixLeftWidget panel without the main
 * window. open() starts an emulated switcher with the inputs a test asks for, logs the client in
 * and shows the panel. The tests then work the list by keyboard or by calls, or change the device
 * through m_control, and read the tree, the signals and the emulator's model. Dialogs block their
 * caller, so an answer is queued with answerNextModal() before the call that opens the dialog.
 */
#include "MatrixFixture.h"

#include "ClientTestDialogs.h"
#include "ModalAnswer.h"

#include "Common/InputDialog.h"
#include "ControlChannel.h"
#include "InputPanel/InputCardTreeWidget.h"
#include "InputPanel/InputSignalWidget.h"
#include "Matrix/MatrixInputWidget.h"
#include "Matrix/MatrixLeftWidget.h"

#include "DeviceConfigManage.h"
#include "SourceItemRole.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// QIcon has no comparison, so two icons are compared as the pixels they draw at one size.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(QSize(24, 24)).toImage();
}

// Inputs of these card types and signals, in port order.
QJsonObject inputsConfig(const QList<QPair<int, bool>> &inputs)
{
    QJsonArray list;
    for (const auto &input : inputs)
        list.append(QJsonObject{{QStringLiteral("cardType"), input.first}, {QStringLiteral("signal"), input.second}});
    return QJsonObject{{QStringLiteral("kind"), QStringLiteral("matrix")}, {QStringLiteral("inputs"), list}};
}

// The text of the message box the next modal turns out to be, closing it.
void closeNextBox(QString *text)
{
    // Returns at once and fills text later, when the box is up; text must live until then. Queue
    // it right before the step that opens the box.
    answerNextModal([text](QWidget *modal) {
        *text = ClientTestDialogs::messageText(modal);
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->accept();
    });
}

} // namespace

class tst_MatrixInputWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pictures_data();
    void pictures();
    void listsNamesAndSkipsNothingElse();
    void firstCurrentInput_data();
    void firstCurrentInput();
    void previousInputStaysCurrent();
    void rootRepeatsPreviousIndex();
    void pollingLocksKeyboardAndMenu();
    void renameTrimmed();
    void renameBlankRefused();
    void renameRefusalKeepsText();

private:
    bool open(const QJsonObject &config);
    QTreeWidgetItem *item(int port) const;

    // Declared in the order they are built. Destruction runs from the last to the first, so the
    // panel goes before the control channel, and that before the emulator it points to.
    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<ControlChannel> m_control;
    std::unique_ptr<MatrixLeftWidget> m_panel;
    MatrixInputWidget *m_list = nullptr;
};

// False on any failed step, and the test stops there through its QVERIFY. The config goes into the
// model before the login, and the panel is made after it, so the list is filled from the wanted
// inputs.
bool tst_MatrixInputWidget::open(const QJsonObject &config)
{
    m_device = std::make_unique<KestraneFixture>(DeviceModel::Kind::Matrix);
    if (!m_device->start())
        return false;
    QString error;
    if (!config.isEmpty() && !m_device->model().loadConfig(config, &error)) {
        qWarning() << error;
        return false;
    }
    m_control = std::make_unique<ControlChannel>(&m_device->emulator());
    if (!m_device->connectSingleton())
        return false;
    m_panel = std::make_unique<MatrixLeftWidget>();
    m_list = m_panel->inputSignalWidget();
    m_panel->resize(274, 600);
    m_panel->show();
    m_panel->activateWindow();
    // Key presses need a focused widget, and setFocus() only takes hold in an active window, so
    // the keyboard tests depend on this wait.
    return QTest::qWaitForWindowActive(m_panel.get());
}

void tst_MatrixInputWidget::cleanup()
{
    m_panel.reset();
    m_list = nullptr;
    m_control.reset();
    m_device.reset();
}

QTreeWidgetItem *tst_MatrixInputWidget::item(int port) const
{
    QTreeWidgetItem *root = m_list->rootItem();
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->data(0, SourceIndexRole).toInt() == port)
            return root->child(i);
    }
    return nullptr;
}

void tst_MatrixInputWidget::pictures_data()
{
    QTest::addColumn<int>("cardType");
    QTest::addColumn<bool>("signal");
    QTest::addColumn<QString>("picture");
    // The name is asked for rather than written out, so the last two rows say only that types 17
    // and 24 use the pictures of type 1.
    const QString typeOne = NET_SDK::getDefaultCardName(1).toLower();
    QTest::newRow("hdmi with signal") << 1 << true << QStringLiteral(":/device/resource/device/hdmi_signal.png");
    QTest::newRow("hdmi without signal") << 1 << false
                                         << QStringLiteral(":/device/resource/device/hdmi_signal_loss.png");
    QTest::newRow("type 17 as type 1")
        << 17 << true << QStringLiteral(":/device/resource/device/%1_signal.png").arg(typeOne);
    QTest::newRow("type 24 as type 1")
        << 24 << false << QStringLiteral(":/device/resource/device/%1_signal_loss.png").arg(typeOne);
}

void tst_MatrixInputWidget::pictures()
{
    QFETCH(int, cardType);
    QFETCH(bool, signal);
    QFETCH(QString, picture);
    // The input under test is the third, port 2. Port 0 has a signal and becomes current, so the
    // compared row is not the current one.
    QVERIFY(open(inputsConfig({{1, true}, {1, true}, {cardType, signal}})));
    QTreeWidgetItem *input = item(2);
    QVERIFY(input);
    // Two missing pictures would both render empty and compare equal, so the file is checked
    // first.
    QVERIFY(QFile::exists(picture));
    QCOMPARE(pictureOf(input->icon(0)), pictureOf(QIcon(picture)));
}

void tst_MatrixInputWidget::listsNamesAndSkipsNothingElse()
{
    QVERIFY(open(inputsConfig({{1, true}, {1, false}, {1, true}})));
    QCOMPARE(m_list->rootItem()->text(0), shown("MatrixInputWidget", "Video Inputs"));
    QCOMPARE(m_list->rootItem()->childCount(), 3);
    QTreeWidgetItem *third = item(2);
    // Names count from 1 and ports from 0: port 2 is HDMI 3.
    QCOMPARE(third->text(0), QStringLiteral("HDMI 3"));
    QCOMPARE(third->data(0, SourceKindRole).toString(), QStringLiteral("input"));
    QCOMPARE(third->data(0, SourceExtraRole).toInt(), -1);
    // Dragged as the standard item data, with the three roles the canvas reads.
    QTreeWidget *tree = m_list->treeWidget();
    const QModelIndex index = tree->model()->index(2, 0, tree->model()->index(0, 0));
    std::unique_ptr<QMimeData> payload(tree->model()->mimeData({index}));
    QVERIFY(payload->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")));
    // The tree takes no drops, so inputs can only be dragged out of it.
    QVERIFY(!tree->acceptDrops());
}

void tst_MatrixInputWidget::firstCurrentInput_data()
{
    QTest::addColumn<QList<bool>>("signals_");
    QTest::addColumn<int>("current");
    QTest::newRow("first with a signal") << QList<bool>{false, true, true} << 1;
    // With no signal at all the choice falls back to port 0.
    QTest::newRow("no signal anywhere") << QList<bool>{false, false, false} << 0;
}

void tst_MatrixInputWidget::firstCurrentInput()
{
    QFETCH(QList<bool>, signals_);
    QFETCH(int, current);
    QList<QPair<int, bool>> inputs;
    for (bool s : signals_)
        inputs.append({1, s});
    QVERIFY(open(inputsConfig(inputs)));
    QCOMPARE(m_list->currentIndex(), current);
    QCOMPARE(m_list->treeWidget()->currentItem(), item(current));
    // Spied on only after open(), so the count is refresh() alone: it reports the current input
    // even when that has not changed.
    QSignalSpy changed(m_list, &MatrixInputWidget::currentIndexChanged);
    m_list->refresh();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), current);
}

void tst_MatrixInputWidget::previousInputStaysCurrent()
{
    QVERIFY(open(inputsConfig({{1, true}, {1, true}, {1, true}})));
    m_list->treeWidget()->setFocus();
    QTest::keyClick(m_list->treeWidget(), Qt::Key_Down);
    QTest::keyClick(m_list->treeWidget(), Qt::Key_Down);
    QCOMPARE(m_list->currentIndex(), 2);
    QSignalSpy changed(m_list, &MatrixInputWidget::currentIndexChanged);
    // With input 0 off, the first input with a signal would be 1, so a current index of 2 shows
    // that the earlier choice was kept and not picked afresh.
    QCOMPARE(m_control->execute(QStringLiteral("signal 0 off")), QStringLiteral("ok"));
    QVERIFY(changed.wait());
    QCOMPARE(changed.last().first().toInt(), 2);
    QCOMPARE(m_list->treeWidget()->currentItem(), item(2));
}

void tst_MatrixInputWidget::rootRepeatsPreviousIndex()
{
    QVERIFY(open(inputsConfig({{1, true}, {1, true}, {1, true}})));
    m_list->setCurrentIndex(1);
    QSignalSpy changed(m_list, &MatrixInputWidget::currentIndexChanged);
    m_list->treeWidget()->setFocus();
    // Home moves to the top row, the root, which is no input. The signal then repeats the last
    // index, 1, while currentSource() gives -1; code that must tell the root apart has to ask
    // currentSource().
    QTest::keyClick(m_list->treeWidget(), Qt::Key_Home);
    QCOMPARE(m_list->treeWidget()->currentItem(), m_list->rootItem());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 1);
    QCOMPARE(m_panel->currentSource().value(QStringLiteral("index")).toInt(), -1);
    QCOMPARE(m_panel->currentSource().value(QStringLiteral("clip")).toInt(), -1);
}

void tst_MatrixInputWidget::pollingLocksKeyboardAndMenu()
{
    QVERIFY(open(inputsConfig({{1, true}, {1, true}, {1, true}})));
    QSignalSpy polling(DeviceConfigManage::getInstance(), &DeviceConfigManage::pollingStatus);
    QCOMPARE(m_control->execute(QStringLiteral("scene save 0 0 A")), QStringLiteral("ok"));
    QCOMPARE(m_control->execute(QStringLiteral("plan 60 0")), QStringLiteral("ok"));
    QCOMPARE(m_control->execute(QStringLiteral("poll start")), QStringLiteral("ok"));
    QVERIFY(polling.wait());
    QTRY_VERIFY(m_list->isPollingLocked());
    QTreeWidget *tree = m_list->treeWidget();
    QCOMPARE(m_list->currentIndex(), 0);
    QSignalSpy menu(m_list->contextMenu(), &QMenu::aboutToShow);

    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Menu);
    // Sent directly as well, so the check does not depend on the Menu key being turned into a
    // context menu event.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5));
    QApplication::sendEvent(tree, &key);
    QCOMPARE(m_list->currentIndex(), 0);
    QCOMPARE(tree->currentItem(), item(0));
    QCOMPARE(menu.count(), 0);

    QCOMPARE(m_control->execute(QStringLiteral("poll stop")), QStringLiteral("ok"));
    QTRY_VERIFY(!m_list->isPollingLocked());
    // The same key moves the selection again, which shows that the lock was what stopped it
    // before.
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(m_list->currentIndex(), 1);
}

void tst_MatrixInputWidget::renameTrimmed()
{
    QVERIFY(open(inputsConfig({{1, true}, {1, true}, {1, true}})));
    m_list->setCurrentIndex(2);
    QString title;
    // Runs while reName() waits in its dialog; accept() lets that call go on, so the checks below
    // see the finished rename.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        QLineEdit *edit = dialog->findChild<QLineEdit *>();
        QCOMPARE(edit->text(), QStringLiteral("HDMI 3"));
        edit->setText(QStringLiteral("  Camera  "));
        dialog->accept();
    });
    m_list->reName();
    QCOMPARE(title, QStringLiteral("输入3-重命名"));
    // The blanks are gone in the device's model too, not only in the list.
    QCOMPARE(MatrixFixture::portOf(m_device->model().inputPorts(), 2).name, QStringLiteral("Camera"));
    QCOMPARE(item(2)->text(0), QStringLiteral("Camera"));
}

void tst_MatrixInputWidget::renameBlankRefused()
{
    QVERIFY(open(inputsConfig({{1, true}, {1, true}})));
    m_list->setCurrentIndex(1);
    QString box;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputDialog *>(modal);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("   "));
        // Queued from inside the first answer, because the click does not return until the message
        // box is closed.
        closeNextBox(&box);
        // The dialog's own OK refuses blanks and stays open.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->objectName() == QLatin1String("pushButtonOk"))
                button->click();
        }
        QVERIFY(dialog->isVisible());
        // Closes the dialog that stayed open; otherwise reName() would not return.
        dialog->reject();
    });
    m_list->reName();
    QCOMPARE(box, QStringLiteral("输入内容不能为空！"));
    QCOMPARE(item(1)->text(0), QStringLiteral("HDMI 2"));
}

void tst_MatrixInputWidget::renameRefusalKeepsText()
{
    QVERIFY(open(inputsConfig({{1, true}, {1, true}})));
    m_list->setCurrentIndex(0);
    m_device->emulator().failNextCall(QStringLiteral("reNameInputCardPort"));
    QString box;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputDialog *>(modal);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Stage"));
        // This box opens after the dialog is accepted, so its answer must be waiting before
        // accept().
        closeNextBox(&box);
        dialog->accept();
    });
    m_list->reName();
    QCOMPARE(box, QStringLiteral("修改名称失败！"));
    QCOMPARE(item(0)->text(0), QStringLiteral("HDMI 1"));
}

KR_CLIENT_TEST_MAIN(tst_MatrixInputWidget)
#include "tst_MatrixInputWidget.moc"
