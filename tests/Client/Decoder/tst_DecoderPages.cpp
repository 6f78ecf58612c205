/*
 * Runs the decoder pages the way an operator would, with clicks, double clicks and drops, and
 * checks the result on both sides. Each test gets a fresh fixture from init(), and most log in on
 * port 3 before they open a tab. Results are read from the widgets, from the decoder emulator's
 * model, and from its journal of requests, which also proves that nothing was sent. Answers to
 * message boxes and dialogs are armed before the click that raises them. A refusal by the decoder
 * is staged with failRequest(), set before the action under test.
 */
#include "DecoderPagesFixture.h"

#include "Decoder/DecoderNetWorkWidget.h"
#include "Decoder/VideoSourceManageWidget.h"
#include "Decoder/VideoSourcePayload.h"

#include "DecoderProto.pb.h"
#include "UICanvas/SourceItemRole.h"
#include "UICanvasScreenItem.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>

using namespace ClientTestDialogs;
namespace pb = com::qz::protobuf;

namespace {

// Flattens two levels into one string per child: a group gives "Lobby/S1/S2", while a source right
// under the port gives just "S3".
QStringList childTexts(QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        QString text = child->text(0);
        for (int c = 0; c < child->childCount(); ++c)
            text += QLatin1Char('/') + child->child(c)->text(0);
        texts << text;
    }
    return texts;
}

// Reads the emulator's model, so it tells what reached the decoder and not what the page believes.
// An unknown channel and a channel without a source both give an empty string.
QString boundName(DecoderEmulator& decoder, int channel)
{
    for (const pb::Channel& c : decoder.model().decoders().decoder(0).channel()) {
        if (c.channelid() == channel)
            return c.videosource_size() ? QString::fromStdString(c.videosource(0).name()) : QString();
    }
    return QString();
}

// Sends the drag payload through the view to the channel cell, as a drop from the tree does.
void dropOn(QGraphicsView* view, UICanvasScreenItem* item, QMimeData* mime)
{
    // Drag events carry viewport coordinates, so the cell's centre is mapped from the scene first.
    // sendEvent() returns after delivery, which lets callers check at once and keep ownership of
    // the mime data.
    const QPoint pos = view->mapFromScene(item->sceneBoundingRect().center());
    QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    // The scene hands a drop to the item that took the last drag move, so the move cannot be left
    // out.
    QDragMoveEvent move(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QDropEvent drop(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each one and around each data row. The helpers above the slots are ordinary methods and are not
// run as tests.
class DecoderPagesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DecoderPagesFixture> m_fixture;
    // Counts up before each test or data row, starting at 1, so no two of them share loopback
    // hosts. It becomes one byte of an address and has to stay below 256.
    int m_host = 0;

    DecoderControlWidget* control() const { return m_fixture->page()->controlPage(); }
    QGraphicsView* view() const { return control()->findChild<QGraphicsView*>(QStringLiteral("graphicsView")); }

    // Asks the tree's model for the mime data, as a view does when a drag starts, so the payload
    // has the real format. The caller owns the result.
    QMimeData* payloadOf(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = m_fixture->tree();
        tree->setCurrentItem(item);
        const QModelIndex index = tree->currentIndex();
        return tree->model()->mimeData({index});
    }

    QTreeWidgetItem* sourceItem(const QString& name)
    {
        // Searches all levels, since a source may stand under a group or right under its port. A
        // missing name gives null.
        const QList<QTreeWidgetItem*> found = m_fixture->tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Expects a finished login, as the window style of 2 checked at the end comes from the
    // decoder's configuration.
    void openControl()
    {
        m_fixture->page()->tabs()->setCurrentWidget(control());
        // This size leaves a scene of 800 by 600, the numbers styleThreeGeometry counts on.
        view()->setFixedSize(802, 602);
        // Cells are looked up and clicked by position, so the layout has to settle before a test
        // touches them.
        QTRY_VERIFY(!control()->isLayoutPending());
        QTRY_VERIFY(control()->channelItem(0));
        QCOMPARE(control()->windowStyle(), 2);
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<DecoderPagesFixture>(++m_host);
        // A failure here makes Qt Test skip the test function, so the tests can rely on a page
        // that is open.
        QVERIFY2(m_fixture->open(), qPrintable(m_fixture->error()));
    }

    void cleanup() { m_fixture.reset(); }

    void panelLogsInAndListsGroups()
    {
        QVERIFY(m_fixture->portItem(3) && m_fixture->portItem(5));
        QVERIFY2(!m_fixture->portItem(4), "a port that is not an IP card is not listed");
        QVERIFY(m_fixture->login(3));
        QCOMPARE(m_fixture->page()->panel()->currentPort(), 3);
        QCOMPARE(childTexts(m_fixture->portItem(3)), (QStringList{"Lobby/S1/S2", "S3"}));
        // Port 5 is listed but has no children, because sources are fetched by logging in and not
        // when the list is built.
        QVERIFY(m_fixture->portItem(5)->childCount() == 0);

        // The same port again logs out, keeping the tree.
        m_fixture->doubleClickPort(3);
        QVERIFY(!DecoderCommunication::getInstance()->isConnected());
        // The two children are the Lobby group and the lone S3.
        QCOMPARE(m_fixture->portItem(3)->childCount(), 2);

        QVERIFY(m_fixture->login(3));
        // Logging in on port 5 while port 3 is connected moves the one client connection over.
        // Decoder A notices the close only when events run, so its client count is polled.
        QVERIFY(m_fixture->login(5));
        QCOMPARE(m_fixture->page()->panel()->currentPort(), 5);
        QTRY_COMPARE(m_fixture->decoderA().clientCount(), 0);
        QCOMPARE(m_fixture->decoderB().clientCount(), 1);

        // Port 6 is an IP card without a decoder address: closed, then refused.
        m_fixture->doubleClickPort(6);
        QVERIFY(!DecoderCommunication::getInstance()->isConnected());
        // A failed login does not take over the current port: it still names port 5 although the
        // connection is closed.
        QCOMPARE(m_fixture->page()->panel()->currentPort(), 5);
    }

    void panelListsPortsInPortOrder()
    {
        QStringList texts;
        for (int i = 0; i < m_fixture->tree()->topLevelItemCount(); ++i)
            texts << m_fixture->tree()->topLevelItem(i)->text(0);
        // Sorted as text, "IP 10" and "IP 11" would come before "IP 4". The expected list follows
        // the port numbers 3, 5, 6, 9 and 10, each shown plus one.
        QCOMPARE(texts, (QStringList{"IP 4", "IP 6", "IP 7", "IP 10", "IP 11"}));
    }

    // The decoder as it starts without a configuration: its ungrouped source
    // stands right under the port, after the named groups.
    void builtInStateListsUngroupedSources()
    {
        QString error;
        // An empty object puts decoder B into its built-in state in place of the fixture's groups.
        // It must happen before the login, which reads the list.
        QVERIFY2(m_fixture->decoderB().model().loadConfig(QJsonObject(), &error), qPrintable(error));
        QVERIFY(m_fixture->login(5));
        QCOMPARE(childTexts(m_fixture->portItem(5)), (QStringList{"Lobby/Entrance/Desk", "Yard/Gate", "Hall"}));
        QTreeWidgetItem* hall = m_fixture->portItem(5)->child(2);
        // A label cannot tell a source from a group, so the item's kind is checked as well.
        QCOMPARE(hall->data(0, SourceKindRole).toString(), QStringLiteral("ipc"));
    }

    void refusedLoginShowsTheBox()
    {
        // The emulator now expects another account than the client sends, so the TCP connection
        // works but the login is refused.
        m_fixture->decoderA().model().setAccount(QStringLiteral("someone"), QStringLiteral("else"));
        BoxRecord box;
        answerBox(&box);
        m_fixture->doubleClickPort(3);
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("连接失败！"));
        // No port was logged in before in this test, so the current port is still -1.
        QCOMPARE(m_fixture->page()->panel()->currentPort(), -1);
    }

    void lostConnectionIsReported()
    {
        QVERIFY(m_fixture->login(3));
        // Created after the login, so the spy sees only the loss and no earlier disconnect.
        QSignalSpy lost(DecoderCommunication::getInstance(), &DecoderCommunication::disconnected);
        m_fixture->decoderA().dropConnections();
        QVERIFY(lost.wait(10000));
        QVERIFY(!DecoderCommunication::getInstance()->isConnected());
    }

    void styleThreeGeometry()
    {
        QVERIFY(m_fixture->login(3));
        openControl();
        QTest::mouseClick(control()->findChild<QPushButton*>(QStringLiteral("pushButtonStyle3")), Qt::LeftButton);
        QCOMPARE(control()->windowStyle(), 3);
        QCOMPARE(m_fixture->decoderA().model().decoders().decoder(0).windowstyle(), 3);
        UICanvasScreenItem* five = control()->channelItem(5);
        QVERIFY(five);
        // Style 3 is a grid of 3 by 3, and channel 5 sits in row 1, column 2. Its x is 2 * 800 / 3
        // = 533, its y 600 / 3 = 200, and its size 800 / 3 = 266 by 200, fractions dropped.
        // Multiplying the rounded width instead would put x at 532.
        const NET_SDK::_SCREEN_MAP_INFO info = five->getScreenMapInfo();
        QCOMPARE(QRect(info.x, info.y, info.width, info.height), QRect(533, 200, 266, 200));
        QCOMPARE(control()->scene()->sceneRect(), QRectF(0, 0, 800, 600));
        // No cell is selected after the style change.
        QVERIFY(!control()->currentChannel());
    }

    void dropBindsDoubleClickUnbinds()
    {
        QVERIFY(m_fixture->login(3));
        openControl();
        // dropOn() leaves the payload with the caller, so one object per source serves several
        // drops.
        std::unique_ptr<QMimeData> s1(payloadOf(sourceItem("S1")));
        std::unique_ptr<QMimeData> s2(payloadOf(sourceItem("S2")));
        dropOn(view(), control()->channelItem(1), s1.get());
        QCOMPARE(boundName(m_fixture->decoderA(), 1), QStringLiteral("S1"));
        QCOMPARE(control()->channelItem(1)->text(), QStringLiteral("S1"));
        // Replacing keeps one entry per channel.
        dropOn(view(), control()->channelItem(1), s2.get());
        QCOMPARE(boundName(m_fixture->decoderA(), 1), QStringLiteral("S2"));
        int entries = 0;
        // The comparison adds 1 for a match and 0 otherwise, so this counts the entries for
        // channel 1.
        for (const pb::Channel& c : control()->channelList().channel())
            entries += c.channelid() == 1;
        QCOMPARE(entries, 1);

        const QPoint cell = view()->mapFromScene(control()->channelItem(1)->sceneBoundingRect().center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        // Unbinding has to clear both sides, the decoder's channel and the text in the cell.
        QCOMPARE(boundName(m_fixture->decoderA(), 1), QString());
        QCOMPARE(control()->channelItem(1)->text(), QString());

        // An empty channel sends nothing.
        m_fixture->decoderA().clearJournal();
        const QPoint empty = view()->mapFromScene(control()->channelItem(2)->sceneBoundingRect().center());
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        // The journal was cleared just above, so requests from the earlier steps cannot count
        // here.
        QCOMPARE(m_fixture->decoderA().journal().entries(4, 6).size(), 0);

        // A style change keeps the entries inside the smaller grid.
        dropOn(view(), control()->channelItem(3), s1.get());
        // Style 4 has 16 cells, which makes room for a source on channel 9. Back in style 2 only
        // channels 0 to 3 exist, so S1 on channel 3 stays and S2 on channel 9 goes. Channel 1 was
        // unbound before, which leaves one entry.
        QTest::mouseClick(control()->findChild<QPushButton*>(QStringLiteral("pushButtonStyle4")), Qt::LeftButton);
        dropOn(view(), control()->channelItem(9), s2.get());
        QTest::mouseClick(control()->findChild<QPushButton*>(QStringLiteral("pushButtonStyle2")), Qt::LeftButton);
        QCOMPARE(control()->channelItem(3)->text(), QStringLiteral("S1"));
        QCOMPARE(control()->channelList().channel_size(), 1);
    }

    void emptyPayloadAndForeignItemsAreRefused()
    {
        QVERIFY(m_fixture->login(3));
        openControl();
        BoxRecord box;
        answerBox(&box);
        // Calls the handler directly, since a drag from the tree would not carry an empty payload.
        QVERIFY(!control()->droppedScreen(control()->channelItem(0), QVariant(QByteArray())));
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("视频源无效！"));

        // A screen item of another scene (a wall screen) never reaches the decoder.
        QGraphicsScene wall;
        auto* screen = new UICanvasScreenItem(nullptr);
        // The scene takes ownership of the item and deletes it at the end of the test.
        wall.addItem(screen);
        m_fixture->decoderA().clearJournal();
        pb::VideoSource source;
        source.set_name("S9");
        // The payload is valid this time, so the refusal can only come from the foreign item.
        QVERIFY(!control()->droppedScreen(screen, VideoSourcePayload::serialize(source)));
        QVERIFY(!control()->doubleClickScreen(screen));
        control()->mousePressScreen(screen);
        QVERIFY(!control()->currentChannel());
        QCOMPARE(m_fixture->decoderA().journal().entries(4, 4).size(), 0);
    }

    void autoAssignAndClear()
    {
        QVERIFY(m_fixture->login(3));
        openControl();
        QTest::mouseClick(control()->findChild<QPushButton*>(QStringLiteral("pushButtonAuto")), Qt::LeftButton);
        QStringList bound;
        for (int channel = 0; channel < 4; ++channel)
            bound << boundName(m_fixture->decoderA(), channel);
        // Three sources are dealt over four channels, and the list starts again when it runs out:
        // channel 3 gets S1.
        QCOMPARE(bound, (QStringList{"S1", "S2", "S3", "S1"}));

        // The second close (channel 1) fails: channel 0 is cleared, 1 to 3 stay.
        m_fixture->decoderA().model().failRequest(4, 6, 4, 2);
        BoxRecord box;
        answerBox(&box);
        QTest::mouseClick(control()->findChild<QPushButton*>(QStringLiteral("pushButtonClear")), Qt::LeftButton);
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, QStringLiteral("设置失败！"));
        QCOMPARE(boundName(m_fixture->decoderA(), 0), QString());
        QCOMPARE(boundName(m_fixture->decoderA(), 1), QStringLiteral("S2"));
        // Channels 2 and 3 come after the failing one. That channel 3 keeps its source shows that
        // clearing stops at the first refusal, and the cell's text still agrees with the decoder.
        QCOMPARE(boundName(m_fixture->decoderA(), 3), QStringLiteral("S1"));
        QCOMPARE(control()->channelItem(3)->text(), QStringLiteral("S1"));
    }

    void ptzSteersOnlyOnvifChannels()
    {
        QVERIFY(m_fixture->login(3));
        openControl();
        QTest::mouseClick(control()->findChild<QPushButton*>(QStringLiteral("pushButtonAuto")), Qt::LeftButton);
        const QPoint cell0 = view()->mapFromScene(control()->channelItem(0)->sceneBoundingRect().center());
        // PtzControl() takes no channel and works on the selected one, so a click on the cell has
        // to come first.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell0);
        QCOMPARE(control()->currentChannel(), control()->channelItem(0));
        for (int value : {1, 2, 3, 4, 0, 5})
            control()->PtzControl(value);
        QList<int> codes;
        for (const auto& command : m_fixture->decoderA().model().cameraCommands())
            codes << command.code;
        // Values 2 and 3 map crosswise, to 103 and 102. Both 0 and 5, the latter outside the range
        // 1 to 4, give 100.
        QCOMPARE(codes, (QList<int>{101, 103, 102, 104, 100, 100}));
        QCOMPARE(m_fixture->decoderA().model().cameraCommands().first().source.name(), std::string("S1"));

        // Channel 1 holds a HIKVISION source: nothing is sent.
        const QPoint cell1 = view()->mapFromScene(control()->channelItem(1)->sceneBoundingRect().center());
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, cell1);
        control()->PtzControl(1);
        // The six commands are those sent for channel 0; a seventh would mean the maker was not
        // checked.
        QCOMPARE(m_fixture->decoderA().model().cameraCommands().size(), 6);
    }

    void sourceManagerSavesAndRefreshes()
    {
        QVERIFY(m_fixture->login(3));
        VideoSourceManageWidget* sources = m_fixture->page()->sourcePage();
        m_fixture->page()->tabs()->setCurrentWidget(sources);
        auto* tree = sources->findChild<QTreeWidget*>(QStringLiteral("treeWidgetVideoSource"));
        QTest::mouseClick(sources->findChild<QPushButton*>(QStringLiteral("pushButtonRefresh")), Qt::LeftButton);
        // Lobby and S3 stand at the top level: the source of a group without a name is shown
        // without a parent.
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("S3"));
        QCOMPARE(tree->topLevelItem(0)->child(1)->text(4), QStringLiteral("554"));

        BoxRecord saved;
        answerBox(&saved);
        QTest::mouseClick(sources->findChild<QPushButton*>(QStringLiteral("pushButtonSave")), Qt::LeftButton);
        QTRY_VERIFY(saved.seen);
        QCOMPARE(saved.text, QStringLiteral("保存成功！"));
        const auto written = m_fixture->decoderA().journal().entries(4, 3);
        // One click on save must write once.
        QCOMPARE(written.size(), 1);
        pb::VideoSourceGroupManage groups;
        // The body is parsed from the journal to check what the client sent, independent of how
        // the emulator stores it.
        QVERIFY(groups.ParseFromArray(written.first().body.constData(), written.first().body.size()));
        QCOMPARE(groups.videosourcegroup_size(), 2);
        QCOMPARE(groups.videosourcegroup(0).groupname(), std::string("Lobby"));
        // param8 runs on across the groups and does not start again in each: S2 is the second
        // source of all and has 1, S3 is the first of its group and has 2.
        QCOMPARE(groups.videosourcegroup(0).videosource(1).param8(), 1);
        QCOMPARE(groups.videosourcegroup(1).groupname(), std::string());
        QCOMPARE(groups.videosourcegroup(1).videosource(0).param8(), 2);

        // A refused save leaves the tree as it was.
        m_fixture->decoderA().model().failRequest(4, 3, 4);
        BoxRecord failed;
        answerBox(&failed);
        QTest::mouseClick(sources->findChild<QPushButton*>(QStringLiteral("pushButtonSave")), Qt::LeftButton);
        QTRY_VERIFY(failed.seen);
        QCOMPARE(failed.text, QStringLiteral("保存视频源失败！"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        // After a failed save the tree has to be enabled, so the operator can go on editing and
        // try again.
        QVERIFY(tree->isEnabled());
    }

    // Added, saved and opened again as the operator does: the ports the
    // editor showed reach the decoder and come back.
    void newSourceKeepsThePortsShown()
    {
        QVERIFY(m_fixture->login(3));
        VideoSourceManageWidget* sources = m_fixture->page()->sourcePage();
        m_fixture->page()->tabs()->setCurrentWidget(sources);
        auto* tree = sources->findChild<QTreeWidget*>(QStringLiteral("treeWidgetVideoSource"));
        bool edited = false;
        // The click on the add button returns only after the editor is closed, so the answer has
        // to be set up before it.
        answerNextModal([&edited](QWidget* modal) {
            QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("lineEditName")), QStringLiteral("Porch"));
            QTest::keyClicks(modal->findChild<QLineEdit*>(QStringLiteral("lineEditIP")), QStringLiteral("127.0.10.9"));
            edited = true;
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        });
        QTest::mouseClick(sources->findChild<QPushButton*>(QStringLiteral("pushButtonAdd")), Qt::LeftButton);
        // Proves that the editor opened and the callback ran; the checks below would otherwise
        // fail without saying why.
        QVERIFY(edited);
        // The page was not refreshed from the decoder, so the new source is the only row.
        QCOMPARE(tree->topLevelItemCount(), 1);
        // Only name and address were typed, so 8000 is the value the editor started with.
        QCOMPARE(tree->topLevelItem(0)->text(4), QStringLiteral("8000"));

        BoxRecord saved;
        answerBox(&saved);
        QTest::mouseClick(sources->findChild<QPushButton*>(QStringLiteral("pushButtonSave")), Qt::LeftButton);
        QTRY_VERIFY(saved.seen);
        QCOMPARE(saved.text, QStringLiteral("保存成功！"));
        // Saving sends the tree's contents, so Porch now stands in the first place that Lobby's S1
        // held.
        const pb::VideoSource& stored = m_fixture->decoderA().model().sourceGroups().videosourcegroup(0).videosource(0);
        QCOMPARE(stored.name(), std::string("Porch"));
        QCOMPARE(stored.mediaport(), 8000);
        QCOMPARE(stored.onvifport(), 80);

        // Starts at zeros, which differ from the expected ports, so the comparison fails if the
        // editor never opens.
        QPair<int, int> shown{0, 0};
        answerNextModal([&shown](QWidget* modal) {
            shown = {modal->findChild<QSpinBox*>(QStringLiteral("spinBoxMediaPort"))->value(),
                     modal->findChild<QSpinBox*>(QStringLiteral("spinBoxOnvifPort"))->value()};
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("pushButtonCancel")), Qt::LeftButton);
        });
        const QRect row = tree->visualItemRect(tree->topLevelItem(0));
        // Selects the row first, for the same reason as in doubleClickPort().
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(shown, qMakePair(8000, 80));
    }

    void networkChangeMovesTheDecoder()
    {
        QVERIFY(m_fixture->login(3));
        DecoderNetWorkWidget* network = m_fixture->page()->networkPage();
        m_fixture->page()->tabs()->setCurrentWidget(network);
        auto* ip = network->findChild<QLineEdit*>(QStringLiteral("lineEditIP"));
        // The settings come from the decoder, so the field is polled until they arrive. Typing
        // earlier could be overwritten.
        QTRY_COMPARE(ip->text(), m_fixture->hostA());
        // Keeps the first three bytes and ends in 4, a host used by neither decoder, since those
        // end in 2 and 3.
        const QString moved = m_fixture->hostA().section(QLatin1Char('.'), 0, 2) + QStringLiteral(".4");

        // Refused by the decoder: the device gets the old address back.
        m_fixture->decoderA().model().failRequest(4, 1, 4);
        ip->setText(moved);
        BoxRecord refused;
        answerBox(&refused);
        QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        QTRY_VERIFY(refused.seen);
        QCOMPARE(refused.text, QStringLiteral("修改网络失败！"));
        QCOMPARE(m_fixture->device().model().inputPort(3).ipAddress, m_fixture->hostA());

        // Watches from before the click, because the decoder may move before the box is answered
        // or only after it. The check below accepts both.
        QSignalSpy movedSpy(&m_fixture->decoderA(), &DecoderEmulator::moved);
        BoxRecord done;
        answerBox(&done);
        // The staged failure covers one request, so the same fields go through on this second try.
        QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        QTRY_VERIFY(done.seen);
        QCOMPARE(done.text, QStringLiteral("修改网络成功！"));
        QVERIFY(movedSpy.count() > 0 || movedSpy.wait(10000));
        // Three places have to agree on the new address: the device, the client's copy of the
        // device's configuration, and the decoder. The login at the end proves that the port can
        // be reached there.
        QCOMPARE(m_fixture->device().model().inputPort(3).ipAddress, moved);
        QCOMPARE(DeviceConfigManage::getInstance()->getInputCardPortInfo(3).ipAddress, moved);
        QVERIFY(!DecoderCommunication::getInstance()->isConnected());
        QVERIFY(m_fixture->login(3));
        QCOMPARE(m_fixture->decoderA().address().toString(), moved);
    }

    void networkChecksInOrder_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("message");
        // The fields are checked in the order address, mask, gateway. This row has a bad gateway
        // as well, and the next one has all three wrong, so the message shows which check comes
        // first.
        QTest::newRow("empty mask") << "192.168.1.250" << "" << "x" << "子网掩码不正确！";
        QTest::newRow("bad address first") << "1.2.3" << "" << "" << "IP地址不正确！";
        QTest::newRow("bad gateway") << "192.168.1.250" << "255.255.255.0" << "g" << "默认网关不正确！";
        // Both addresses are valid alone, but the mask covers three bytes and the third differs, 1
        // against 2.
        QTest::newRow("other segment") << "192.168.1.250" << "255.255.255.0" << "192.168.2.1" << "IP地址和默认网关网段不同！";
        // Passes each check on the input and fails only because this test never logs in.
        QTest::newRow("no live decoder") << "192.168.1.250" << "255.255.255.0" << "192.168.1.1" << "修改网络失败！";
    }

    void networkChecksInOrder()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(QString, message);
        DecoderNetWorkWidget* network = m_fixture->page()->networkPage();
        m_fixture->page()->tabs()->setCurrentWidget(network);
        network->findChild<QLineEdit*>(QStringLiteral("lineEditIP"))->setText(address);
        network->findChild<QLineEdit*>(QStringLiteral("lineEditSubmask"))->setText(mask);
        network->findChild<QLineEdit*>(QStringLiteral("lineEditGateway"))->setText(gateway);
        BoxRecord box;
        answerBox(&box);
        QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        QTRY_VERIFY(box.seen);
        QCOMPARE(box.text, message);
        // The device must keep its address in every row, as each of them ends in an error.
        QCOMPARE(m_fixture->device().model().inputPort(3).ipAddress, m_fixture->hostA());
    }

    void unchangedSettingsSendNothingButAPortChangeIsSent()
    {
        QVERIFY(m_fixture->login(3));
        DecoderNetWorkWidget* network = m_fixture->page()->networkPage();
        m_fixture->page()->tabs()->setCurrentWidget(network);
        QTRY_COMPARE(network->findChild<QLineEdit*>(QStringLiteral("lineEditIP"))->text(), m_fixture->hostA());
        // Drops the requests made by login and by opening the tab, so the counts below belong to
        // the clicks on OK.
        m_fixture->decoderA().clearJournal();
        BoxRecord same;
        answerBox(&same);
        QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        QTRY_VERIFY(same.seen);
        QCOMPARE(same.text, QStringLiteral("修改网络成功！"));
        // Saving without a change reports success, yet no request goes out.
        QCOMPARE(m_fixture->decoderA().journal().entries(4, 1).size(), 0);

        network->findChild<QSpinBox*>(QStringLiteral("spinBoxPort"))->setValue(m_fixture->decoderA().port());
        // Picks 5002 if 5001 is already stored, so the value always differs from the stored one
        // and counts as a change.
        network->findChild<QSpinBox*>(QStringLiteral("spinBoxPort"))->setValue(network->storedSettings().port() == 5001 ? 5002 : 5001);
        BoxRecord sent;
        answerBox(&sent);
        QTest::mouseClick(network->findChild<QPushButton*>(QStringLiteral("pushButtonOk")), Qt::LeftButton);
        QTRY_VERIFY(sent.seen);
        // The address is untouched, so this one request is caused by the port alone.
        QCOMPARE(m_fixture->decoderA().journal().entries(4, 1).size(), 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output is included here, after the
// definition it needs.
KR_CLIENT_TEST_MAIN(DecoderPagesTest)
#include "tst_DecoderPages.moc"
