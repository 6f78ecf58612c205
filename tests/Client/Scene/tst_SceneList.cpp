/*
 * Tests saving, recalling, renaming and deleting scenes on the wall editing page, with an emulated
 * device at the other end. Steps enter through the widgets or as text commands to the emulator,
 * which stand for the front panel or another client; results are read from the list, the library's
 * cache, the device model and the files in scene/images. Those files are named by group and scene,
 * both counted from one, so scene index 4 of group 0 is 1_5.jpg. Answers to modal dialogs are set
 * up before the click that opens them, because the dialog runs inside that click.
 */
#include "SceneFixture.h"

#include "Scene/SceneCommands.h"
#include "Scene/SceneRenameDialog.h"
#include "Scene/SceneSaveDialog.h"
#include "Scene/SceneSaveWidget.h"
#include "ui_SceneSaveWidget.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

using namespace ClientTestDialogs;

namespace {

// The image an icon shows, for comparing thumbnails.
QImage pictureOf(const QIcon &icon)
{
    // Both sides of a comparison are asked for at one fixed size. An icon without a picture gives
    // a null image, and two null images are equal, so the tests check for null as well.
    return icon.pixmap(QSize(176, 100)).toImage();
}

// The upper left and the lower right quarter of one 1920 x 1080 screen.
const QList<QRect> TwoWindows = {QRect(0, 0, 960, 540), QRect(960, 540, 960, 540)};

// Group 0 of `side` x `side` screens of 1920 x 1080 with a window on each
// screen of the first row; the device has 128 outputs, the screens past
// them have none.
QJsonObject squareWall(int side)
{
    constexpr int MaxOutputs = 128;
    QJsonArray outputs;
    QJsonArray wall;
    for (int i = 0; i < side * side; ++i) {
        // With side 16 the wall has 256 cells: cells 0 to 127, the upper eight rows, are wired to
        // the output of the same number, and cells 128 to 255 get -1.
        if (i < MaxOutputs)
            outputs.append(QJsonObject{{"cardType", 1}});
        wall.append(i < MaxOutputs ? i : -1);
    }
    QJsonArray windows;
    // For side 16 the last window starts at x = 15 * 1920 = 28800 and ends at the right edge,
    // 30720.
    for (int column = 0; column < side; ++column) {
        windows.append(QJsonObject{{"group", 0}, {"id", column}, {"source", column % 3}, {"x", column * 1920},
                                   {"y", 0}, {"width", 1920}, {"height", 1080}});
    }
    return QJsonObject{
        {"device", QJsonObject{{"windowCount", side * side}}},
        {"outputs", outputs},
        {"screenGroups", QJsonArray{QJsonObject{{"name", "Wall"}, {"rows", side}, {"columns", side}, {"outputs", wall}}}},
        {"windows", windows}};
}

} // namespace

class tst_SceneList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveDialogProposals();
    void saveLimitOnMatrix();
    void saveWritesAndUploadsTheSnapshot();
    void saveRefused();
    void largeWallGetsItsSnapshot();
    void groupSwitchBeforeTheSnapshot();
    void recall_data();
    void recall();
    void recallRefused_data();
    void recallRefused();
    void newsWhileTheSaveDialogIsOpen();
    void deleteRemovesTheFile();
    void deleteAllWithARefusal();
    void anotherClientSaves();
    void badSnapshotFiles_data();
    void badSnapshotFiles();
    void renameStartsFromTheFullName();

private:
    // Shared by all tests of the class; init() and cleanup() open and close it around each test
    // and each data row.
    SceneFixture f;
};

void tst_SceneList::init()
{
    ClientTestEnv::clearSettings();
    // The folder has to be entered before the page opens, because snapshots go to paths relative
    // to the working folder.
    QVERIFY(f.enterWorkFolder());
    QVERIFY2(f.open(), qPrintable(f.error()));
}

void tst_SceneList::cleanup()
{
    // Qt Test calls this after a failed test too. It also follows saveLimitOnMatrix, which has
    // closed the fixture already, so closing twice has to work.
    f.close();
}

void tst_SceneList::saveDialogProposals()
{
    QVERIFY(f.command(QStringLiteral("scene save 0 1 Evening")) == QLatin1String("ok"));
    // The dialog takes the name of an occupied number from what the client knows, so the scene
    // must have reached the library before Save is clicked.
    QTRY_COMPARE(f.library()->getSceneInfoList().size(), size_t(1));
    // The device proposes its first free number: 0, shown as 1.
    bool seen = false;
    BoxRecord blank;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<SceneSaveDialog *>(modal);
        QVERIFY(dialog);
        seen = true;
        Ui::SceneSaveDialog *form = dialog->form()->form();
        QCOMPARE(form->spinBox->value(), 1);
        QCOMPARE(form->lineEdit->text(), QStringLiteral("场景1"));
        QCOMPARE(form->spinBox->maximum(), SceneSaveDialog::MaxSceneNumber);
        // The box counts from one: 2 is scene index 1, saved above, so its stored name is offered.
        // Number 3 is free and gets the default name made from the number.
        form->spinBox->setValue(2);
        QCOMPARE(form->lineEdit->text(), QStringLiteral("Evening"));
        form->spinBox->setValue(3);
        QCOMPARE(form->lineEdit->text(), QStringLiteral("场景3"));
        // Typed past 32 bytes: the characters beyond them go.
        form->lineEdit->clear();
        QTest::keyClicks(form->lineEdit, QStringLiteral("abcdefghijklmnopqrstuvwxyz1234567"));
        QCOMPARE(form->lineEdit->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz123456"));
        // Eleven three-byte characters: the eleventh cannot stay whole.
        form->lineEdit->setText(QStringLiteral("一二三四五六七八九十一二"));
        // Ten characters take 30 of the 32 bytes; one more would need 33, and cutting at byte 32
        // would split it.
        QCOMPARE(form->lineEdit->text(), QStringLiteral("一二三四五六七八九十"));
        form->lineEdit->setText(QStringLiteral("   "));
        // The message box opens inside the click on OK, so its answer has to be waiting. The
        // dialog must survive the refusal, and the click on Cancel then ends it and lets the outer
        // click on Save return.
        answerBox(&blank, dialog);
        QTest::mouseClick(form->pushButtonOk, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QCOMPARE(blank.text, QStringLiteral("场景名称不能为空！"));
        QTest::mouseClick(form->pushButtonCancel, Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonSave"), Qt::LeftButton);
    // A failed check inside the lambda leaves only the lambda, so the flags are tested out here to
    // prove that the dialog and the box really appeared.
    QTRY_VERIFY(seen);
    QVERIFY(blank.seen);
    QCOMPARE(f.requests(QStringLiteral("saveScene")), 0);
}

void tst_SceneList::saveLimitOnMatrix()
{
    // The matrix fixture connects the same library singleton, so the page and its device have to
    // let go of it first.
    f.close();
    KestraneFixture matrix(DeviceModel::Kind::Matrix);
    QVERIFY2(matrix.start(), qPrintable(matrix.error()));
    QVERIFY2(matrix.connectSingleton(), qPrintable(matrix.error()));
    SceneSaveDialog dialog;
    // The dialog is built after the matrix is connected and takes its upper limit from that kind
    // of device.
    QCOMPARE(dialog.form()->form()->spinBox->maximum(), SceneSaveDialog::MaxMatrixSceneNumber);
    // A full device proposes nothing: the box stays at 1 with the first name.
    dialog.setSceneIndex(-1);
    QCOMPARE(dialog.sceneIndex(), 0);
    QCOMPARE(dialog.sceneName(), QStringLiteral("场景1"));
}

void tst_SceneList::saveWritesAndUploadsTheSnapshot()
{
    // Fills scenes 0 to 3, which makes 4 the first free index and 1_5.jpg the file to expect. Both
    // %1 marks are replaced by one arg() call, so index 2 is saved as "S2".
    for (int index = 0; index < 4; ++index)
        QCOMPARE(f.command(QStringLiteral("scene save 0 %1 S%1").arg(index)), QStringLiteral("ok"));
    QVERIFY2(f.deviceOpen(7, 1, QRect(0, 0, 960, 540)), qPrintable(f.error()));
    answerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<SceneSaveDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->sceneIndex(), 4);
        dialog->form()->form()->lineEdit->setText(QStringLiteral("Night "));
        QTest::mouseClick(dialog->form()->form()->pushButtonOk, Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonSave"), Qt::LeftButton);
    // The name goes as typed, blank and all.
    QTRY_VERIFY(f.model().sceneBook().snapshots().contains(QStringLiteral("Night ")));
    // The file is checked without waiting once the upload has arrived, so the page must have
    // written it by then.
    QVERIFY(QFileInfo::exists(QStringLiteral("scene/images/1_5.jpg")));
    QVERIFY(SceneFixture::isJpeg(QStringLiteral("scene/images/1_5.jpg")));
    QBuffer kept;
    // The bytes the device keeps are decoded too, since an entry under the right name could still
    // hold a damaged picture.
    kept.setData(f.model().sceneBook().snapshots().value(QStringLiteral("Night ")));
    QVERIFY(!QImageReader(&kept, "jpeg").read().isNull());
    QCOMPARE(f.model().scenes(0).size(), size_t(5));
    QVERIFY(f.command(QStringLiteral("status")).contains(QStringLiteral("4 \"Night \"")));
    SceneListWidget *scenes = f.sceneList();
    QTRY_VERIFY(SceneFixture::itemOf(scenes->listWidget(), 4));
    // In icon mode the new scene shows its snapshot, not the stand-in.
    QTest::mouseClick(child<QToolButton>(scenes, "toolButtonIconMode"), Qt::LeftButton);
    QCOMPARE(scenes->listWidget()->viewMode(), QListView::IconMode);
    const QImage shown = pictureOf(SceneFixture::itemOf(scenes->listWidget(), 4)->icon());
    QVERIFY(!shown.isNull());
    QVERIFY(shown != pictureOf(QIcon(QStringLiteral(":/images/scene_lose"))));
    // Decoded at the icon size, not the snapshot's own.
    const QSize file = QImageReader(QStringLiteral("scene/images/1_5.jpg")).size();
    QCOMPARE(SceneFixture::itemOf(scenes->listWidget(), 4)->icon().availableSizes(),
             QList<QSize>{file.scaled(SceneSnapshot::ThumbnailSize, Qt::KeepAspectRatio)});
}

void tst_SceneList::saveRefused()
{
    f.emulator().failNextCall(QStringLiteral("saveScene"));
    BoxRecord box;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<SceneSaveDialog *>(modal);
        QVERIFY(dialog);
        answerBox(&box, dialog);
        QTest::mouseClick(dialog->form()->form()->pushButtonOk, Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonSave"), Qt::LeftButton);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("保存场景失败！"));
    // The absence of a file proves something only once the snapshot delay has run out; checked at
    // once, a timer still pending would go unnoticed.
    SceneFixture::letTimersOf(SceneCommands::SaveSnapshotDelayMs);
    QVERIFY(!QFileInfo::exists(QStringLiteral("scene/images/1_1.jpg")));
    QCOMPARE(f.requests(QStringLiteral("uploadSceneSnap")), 0);
}

// A 16 x 16 wall is 30720 x 17280 at its own size: its snapshot is written
// all the same, at save and at recall, fitted into 1920 x 1080.
void tst_SceneList::largeWallGetsItsSnapshot()
{
    // init() has opened the default wall already, so the fixture is closed and opened again with
    // the large one.
    f.close();
    QVERIFY2(f.open(squareWall(16)), qPrintable(f.error()));
    QTRY_COMPARE(f.windowItems().size(), 16);
    answerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<SceneSaveDialog *>(modal);
        QVERIFY(dialog);
        dialog->form()->form()->lineEdit->setText(QStringLiteral("Big"));
        QTest::mouseClick(dialog->form()->form()->pushButtonOk, Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonSave"), Qt::LeftButton);
    QTRY_VERIFY(f.model().sceneBook().snapshots().contains(QStringLiteral("Big")));
    const QString path = QStringLiteral("scene/images/1_1.jpg");
    QVERIFY(SceneFixture::isJpeg(path));
    // Both sides shrink by 16, 30720 to 1920 and 17280 to 1080, so the picture fills the limit
    // exactly.
    QCOMPARE(QImageReader(path).size(), QSize(1920, 1080));

    // With the file from the save gone, its return can only come from the recall.
    QVERIFY(QFile::remove(path));
    QListWidget *list = f.sceneList()->listWidget();
    QTRY_VERIFY(SceneFixture::itemOf(list, 0));
    const QPoint at = SceneFixture::centreOf(list, SceneFixture::itemOf(list, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTRY_VERIFY(SceneFixture::isJpeg(path));
    // The single click before the double click must not recall the scene on its own.
    QCOMPARE(f.requests(QStringLiteral("callScene")), 1);
}

// The snapshot after Save belongs to the group the scene was saved on.
void tst_SceneList::groupSwitchBeforeTheSnapshot()
{
    answerNextModal([](QWidget *modal) {
        auto *dialog = qobject_cast<SceneSaveDialog *>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->form()->form()->pushButtonOk, Qt::LeftButton);
    });
    // The device answers slowly: the switch comes before the 100 ms are over.
    QCOMPARE(f.command(QStringLiteral("delay 150")), QStringLiteral("ok"));
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonSave"), Qt::LeftButton);
    // Switches while the snapshot timer of the save is still running, so that the timer fires with
    // the other group chosen.
    f.page->screenSwitchWidget()->setCurrentIndex(1);
    QVERIFY(f.waitForGroup(1));
    QCOMPARE(f.command(QStringLiteral("delay 0")), QStringLiteral("ok"));
    SceneFixture::letTimersOf(SceneCommands::SaveSnapshotDelayMs);
    // 2_1.jpg is the name the snapshot would get if it were filed under the group shown when the
    // timer fires. The scene itself must still be on group 0, as the last check confirms.
    QVERIFY(!QFileInfo::exists(QStringLiteral("scene/images/2_1.jpg")));
    QCOMPARE(f.model().scenes(0).size(), size_t(1));
}

void tst_SceneList::recall_data()
{
    // The text picks the branch in recall(), where whatever is neither the double click nor the
    // menu is treated as the drop.
    QTest::addColumn<QString>("how");
    QTest::newRow("double click") << QStringLiteral("double click");
    QTest::newRow("menu") << QStringLiteral("menu");
    QTest::newRow("drop on the canvas") << QStringLiteral("drop");
}

void tst_SceneList::recall()
{
    QFETCH(QString, how);
    // The scene is stored with two windows and the wall is then emptied, so the windows seen later
    // must come from the recall. The snapshot taken at the save is removed for the same reason:
    // its return shows that the recall wrote a new one.
    QVERIFY2(f.deviceScene(2, QStringLiteral("Two"), TwoWindows), qPrintable(f.error()));
    QCOMPARE(f.command(QStringLiteral("clear 0")), QStringLiteral("ok"));
    QTRY_VERIFY(f.windowItems().isEmpty());
    QFile::remove(QStringLiteral("scene/images/1_3.jpg"));
    SceneListWidget *scenes = f.sceneList();
    QListWidget *list = scenes->listWidget();
    QTRY_VERIFY(SceneFixture::itemOf(list, 2));
    QListWidgetItem *item = SceneFixture::itemOf(list, 2);
    const QPoint at = SceneFixture::centreOf(list, item);
    if (how == QLatin1String("double click")) {
        // A real double click: QTest's double click event alone comes
        // without the press that precedes it on a real mouse.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    } else if (how == QLatin1String("menu")) {
        list->setCurrentItem(item);
        bool shown = false;
        // The choice is set up before the menu is requested, and shown is read as soon as the
        // request returns.
        SceneFixture::chooseFirstMenuEntry(&shown);
        SceneFixture::requestMenu(list, at);
        QVERIFY(shown);
    } else {
        // mimeData() passes ownership to the caller, and the data must stay alive until the drop
        // has been handled.
        const std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(list->row(item), 0)}));
        f.dropAt(f.screenItems().first()->mapToScene(100, 100), data.get());
    }
    QTRY_COMPARE(f.windowItems().size(), 2);
    QVERIFY(f.canvasMatchesDevice());
    // The thumbnail follows 300 ms later.
    QTRY_VERIFY(QFileInfo::exists(QStringLiteral("scene/images/1_3.jpg")));
    // Exactly one request, so the press that comes before a double click does not send a second
    // one.
    QCOMPARE(f.requests(QStringLiteral("callScene")), 1);
}

void tst_SceneList::recallRefused_data()
{
    QTest::addColumn<bool>("stalled");
    QTest::newRow("refused") << false;
    QTest::newRow("device stops answering") << true;
}

void tst_SceneList::recallRefused()
{
    QFETCH(bool, stalled);
    // Scene 0 holds one window while the wall ends up with two, so a recall that went through by
    // mistake would show as a changed count.
    QVERIFY2(f.deviceScene(0, QStringLiteral("One"), {QRect(0, 0, 960, 540)}), qPrintable(f.error()));
    QVERIFY2(f.deviceOpen(5, 2, QRect(960, 0, 960, 540)), qPrintable(f.error()));
    QTRY_COMPARE(f.windowItems().size(), 2);
    f.clearToast();
    if (stalled) {
        // The short timeout lets the unanswered call fail after 300 ms rather than after the
        // fixture's usual limit.
        f.library()->setRequestTimeout(300);
        f.emulator().setStalled(true);
    } else {
        f.emulator().failNextCall(QStringLiteral("callScene"));
    }
    emit f.page->leftWidget()->callScene(0);
    // Read without waiting: the signal runs the recall directly, so the failure has been reported
    // by the time emit returns.
    QCOMPARE(f.toastText(), QStringLiteral("调用场景失败！"));
    if (stalled) {
        // The device must answer again before the canvas is compared with it, and the library,
        // being a singleton, would carry the short timeout into later tests.
        f.emulator().setStalled(false);
        f.library()->setRequestTimeout(KestraneFixture::RequestTimeout);
    }
    QCOMPARE(f.windowItems().size(), 2);
    QVERIFY(f.canvasMatchesDevice());
}

// Device news while the save dialog is open is taken in; the list shows it
// once the dialog is gone.
void tst_SceneList::newsWhileTheSaveDialogIsOpen()
{
    SceneListWidget *scenes = f.sceneList();
    QCOMPARE(f.command(QStringLiteral("scene save 0 0 Zero")), QStringLiteral("ok"));
    QCOMPARE(f.command(QStringLiteral("plan 5 0")), QStringLiteral("ok"));
    QTRY_VERIFY(SceneFixture::itemOf(scenes->listWidget(), 0));
    bool seen = false;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<SceneSaveDialog *>(modal);
        QVERIFY(dialog);
        seen = true;
        // Both spies exist before the commands are sent, since a signal that came earlier would be
        // missed.
        QSignalSpy loaded(f.library(), &DeviceConfigManage::presetLoaded);
        QSignalSpy status(f.library(), &DeviceConfigManage::pollingStatus);
        QCOMPARE(f.command(QStringLiteral("scene save 0 3 Other")), QStringLiteral("ok"));
        QCOMPARE(f.command(QStringLiteral("poll start")), QStringLiteral("ok"));
        QCOMPARE(f.command(QStringLiteral("poll step")), QStringLiteral("ok"));
        // Waits for the scene loaded by the polling step before polling is stopped. The two status
        // signals expected afterwards belong to the start and the stop.
        QTRY_VERIFY(!loaded.isEmpty());
        QCOMPARE(f.command(QStringLiteral("poll stop")), QStringLiteral("ok"));
        QTRY_COMPARE(status.size(), 2);
        QTRY_COMPARE(f.library()->getSceneInfoList().size(), size_t(2));
        // The dialog is still open although the library already knows both scenes, so the news was
        // handled during the dialog and not held back until its end.
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->form()->form()->pushButtonCancel, Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(f.page, "pushButtonSave"), Qt::LeftButton);
    QVERIFY(seen);
    QTRY_COMPARE(SceneFixture::shownScenes(scenes->listWidget()), QList<int>({0, 3}));
    // The list must accept input again after the dialog, even though news came in meanwhile.
    QVERIFY(!scenes->isInputBlocked());
    QCOMPARE(f.requests(QStringLiteral("saveScene")), 0);
}

void tst_SceneList::deleteRemovesTheFile()
{
    QVERIFY2(f.deviceScene(1, QStringLiteral("One"), {QRect(0, 0, 960, 540)}), qPrintable(f.error()));
    // The file has to be there first, or its absence after the deletion would prove nothing.
    QTRY_VERIFY(QFileInfo::exists(QStringLiteral("scene/images/1_2.jpg")));
    QListWidget *list = f.sceneList()->listWidget();
    QTRY_VERIFY(SceneFixture::itemOf(list, 1));
    list->setCurrentItem(SceneFixture::itemOf(list, 1));
    // Triggers the second menu entry without opening the menu. The checks below do not wait, so
    // the deletion has to be complete, on the device too, when trigger() returns.
    f.sceneList()->contextMenu()->actions().at(1)->trigger();
    QVERIFY(!QFileInfo::exists(QStringLiteral("scene/images/1_2.jpg")));
    QVERIFY(!SceneFixture::itemOf(list, 1));
    QVERIFY(f.model().scenes(0).empty());
}

void tst_SceneList::deleteAllWithARefusal()
{
    for (int index = 0; index < 3; ++index)
        QCOMPARE(f.command(QStringLiteral("scene save 0 %1 S%1").arg(index)), QStringLiteral("ok"));
    QTRY_VERIFY(QFileInfo::exists(QStringLiteral("scene/images/1_3.jpg")));
    SceneListWidget *scenes = f.sceneList();
    QTRY_COMPARE(SceneFixture::shownScenes(scenes->listWidget()), QList<int>({0, 1, 2}));
    // The second deletion is refused.
    f.emulator().setFault(QStringLiteral("deleteScene"), 2, DeviceEmulator::Fault::Fail);
    BoxRecord question;
    BoxRecord refusal;
    answerNextModal([&](QWidget *modal) {
        question.seen = true;
        question.text = messageText(modal);
        // The answer to the refusal is set up before the question is accepted, because accepting
        // lets the deletions begin.
        answerBox(&refusal, modal);
        qobject_cast<QDialog *>(modal)->accept();
    });
    QTest::mouseClick(child<QToolButton>(scenes, "toolButtonClear"), Qt::LeftButton);
    QTRY_VERIFY(refusal.seen);
    QCOMPARE(question.text, QStringLiteral("是否要删除全部场景？"));
    QCOMPARE(refusal.text, QStringLiteral("删除场景失败！"));
    // Scene 1 stays because its deletion was refused, while scene 2 is gone, so one refusal does
    // not stop the rest. The files must follow the same pattern: 1_2.jpg is kept, the other two
    // are removed.
    QCOMPARE(SceneFixture::shownScenes(scenes->listWidget()), QList<int>({1}));
    QVERIFY(QFileInfo::exists(QStringLiteral("scene/images/1_2.jpg")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("scene/images/1_1.jpg")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("scene/images/1_3.jpg")));
}

void tst_SceneList::anotherClientSaves()
{
    SceneListWidget *scenes = f.sceneList();
    // The save on the other group goes first, so once scene 2 is listed there has been time for a
    // wrong reaction to it. That would be either 2_4.jpg, or 1_4.jpg if scene 3 were filed under
    // the group on show.
    QCOMPARE(f.command(QStringLiteral("scene save 1 3 Elsewhere")), QStringLiteral("ok"));
    QCOMPARE(f.command(QStringLiteral("scene save 0 2 Here")), QStringLiteral("ok"));
    QTRY_COMPARE(SceneFixture::shownScenes(scenes->listWidget()), QList<int>({2}));
    QVERIFY(QFileInfo::exists(QStringLiteral("scene/images/1_3.jpg")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("scene/images/2_4.jpg")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("scene/images/1_4.jpg")));
    // A deletion elsewhere reaches the cache through the group's whole list.
    QCOMPARE(f.command(QStringLiteral("scene delete 2")), QStringLiteral("ok"));
    QTRY_VERIFY(SceneFixture::shownScenes(scenes->listWidget()).isEmpty());
    // Scene 3 still exists on group 1, so an empty cache means that it holds the scenes of the
    // current group only.
    QVERIFY(f.library()->getSceneInfoList().empty());
}

void tst_SceneList::badSnapshotFiles_data()
{
    // Empty bytes mean that no file is written at all; the other rows put their bytes in place of
    // the snapshot.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("no picture at all");
    // A JPEG header claiming 65000 x 65000 pixels, then nothing.
    QTest::newRow("absurd size") << QByteArray::fromHex("ffd8ffc0001108fde8fde803012200021101031101ffd9");
    QTest::newRow("truncated") << QByteArray::fromHex("ffd8ffe000104a46494600");
}

void tst_SceneList::badSnapshotFiles()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(f.command(QStringLiteral("scene save 0 0 Zero")), QStringLiteral("ok"));
    SceneListWidget *scenes = f.sceneList();
    QTRY_VERIFY(SceneFixture::itemOf(scenes->listWidget(), 0));
    // The page may have written a good snapshot at the save, which would hide the case under test.
    QFile::remove(QStringLiteral("scene/images/1_1.jpg"));
    if (!bytes.isEmpty()) {
        // The file object ends with this block, which closes it and puts the bytes on disk before
        // icon mode reads them.
        QFile file(QStringLiteral("scene/images/1_1.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTest::mouseClick(child<QToolButton>(scenes, "toolButtonIconMode"), Qt::LeftButton);
    const QImage lose = pictureOf(QIcon(QStringLiteral(":/images/scene_lose")));
    // Without this check, a missing resource would make two null pictures compare equal.
    QVERIFY(!lose.isNull());
    QCOMPARE(pictureOf(SceneFixture::itemOf(scenes->listWidget(), 0)->icon()), lose);
}

void tst_SceneList::renameStartsFromTheFullName()
{
    // At 29 bytes the name stays below the limit of 32, so nothing may be cut from it.
    const QString name = QStringLiteral("A rather long scene name here");
    QCOMPARE(f.command(QStringLiteral("scene save 0 0 %1").arg(name)), QStringLiteral("ok"));
    SceneListWidget *scenes = f.sceneList();
    QTRY_VERIFY(SceneFixture::itemOf(scenes->listWidget(), 0));
    // Renaming works on the current item, so the row is chosen first.
    scenes->listWidget()->setCurrentRow(0);
    QString offered;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<SceneRenameDialog *>(modal);
        QVERIFY(dialog);
        // Copied out because the dialog may be gone by the time the name is compared.
        offered = dialog->sceneName();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("场景1-重命名"));
        dialog->setSceneName(QStringLiteral("Short"));
        dialog->accept();
    });
    scenes->reNameScene();
    QCOMPARE(offered, name);
    // Only one scene was saved, so the first is the renamed one. Neither the device nor the
    // tooltip is waited for: both must be up to date when reNameScene() returns.
    QCOMPARE(f.model().scenes(0).begin()->name, QStringLiteral("Short"));
    QCOMPARE(scenes->listWidget()->item(0)->toolTip(), QStringLiteral("Short"));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after the definition.
KR_CLIENT_TEST_MAIN(tst_SceneList)
#include "tst_SceneList.moc"
