/*
 * Tests the input tree and the input preview strip as a user would drive them, by clicks, context
 * menus and dialogs, against an emulated device. Tests of a single widget call login() first and
 * then build that widget on its own; tests of how tree and strip affect each other open the whole
 * page through the fixture f instead. In both cases the expected result is read back from the
 * widgets, the device model or signal spies. Static helpers look items up by port number, since a
 * row says nothing certain about the port.
 */
#include "EditWindowFixture.h"

#include "Common/InputDialog.h"
#include "InputPanel/InputCardTreeDelegate.h"
#include "InputPanel/InputPreviewWidget.h"

#include "UICanvasDropPayload.h"

#include <QLineEdit>
#include <QMenu>
#include <QTimer>

using namespace ClientTestDialogs;

namespace {

// Renders at one fixed size so that two icons can be compared pixel by pixel; QIcon itself has no
// equality operator.
QImage pictureOf(const QIcon &icon)
{
    return icon.pixmap(QSize(42, 40)).toImage();
}

// Searches the root's direct children by the port stored in SourceIndexRole. Returns null when the
// port has no item, so a caller that dereferences the result expects the port to be listed.
QTreeWidgetItem *inputItem(InputSignalWidget *widget, int port)
{
    QTreeWidgetItem *root = widget->rootItem();
    for (int i = 0; i < root->childCount(); ++i) {
        if (root->child(i)->data(0, SourceIndexRole).toInt() == port)
            return root->child(i);
    }
    return nullptr;
}

// Null means the strip holds no tile for the port, which is the normal case for an input without a
// signal.
QListWidgetItem *tile(InputPreviewWidget *strip, int port)
{
    QListWidget *list = strip->listWidget();
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(SourceIndexRole).toInt() == port)
            return list->item(row);
    }
    return nullptr;
}

// Comparing the whole list with a one-element list also proves that no second tile is selected.
QList<int> selectedTiles(InputPreviewWidget *strip)
{
    QList<int> ports;
    for (QListWidgetItem *item : strip->listWidget()->selectedItems())
        ports << item->data(SourceIndexRole).toInt();
    return ports;
}

int sourceIndex(const SourceSelection &source)
{
    return source.value(QStringLiteral("index")).toInt();
}

int sourceClip(const SourceSelection &source)
{
    return source.value(QStringLiteral("clip")).toInt();
}

// Item views take mouse events on their viewport, and visualItemRect() gives viewport coordinates.
// The row has to be scrolled into view first, or the click lands outside the viewport.
void clickRow(QAbstractItemView *view, const QRect &rect)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

} // namespace

class tst_InputPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void labelsAndPictures();
    void contextMenuOnlyOverInputsWithSignal();
    void firstRebuild_data();
    void firstRebuild();
    void rebuildKeepsOrLosesTheInput();
    void treeAndStripSelectEachOther();
    void rename();
    void renameRefused();
    void renameHereReachesTheStrip();
    void deviceSideRenameReachesTheTree();
    void stripWithoutPreview();

private:
    // The singleton logged in to an emulator whose state prepare set up.
    bool login(const std::function<void(DeviceModel &)> &prepare = nullptr);
    // A shown input tree on its own.
    InputSignalWidget *tree();
    // Opens the rename dialog from the context menu of the input's item.
    void renameFromMenu(InputSignalWidget *widget, int port);

    // Filled by login(), tree() and stripWithoutPreview(); they stay null in tests that open the
    // page through f.
    std::unique_ptr<KestraneFixture> m_device;
    std::unique_ptr<InputSignalWidget> m_tree;
    std::unique_ptr<InputPreviewWidget> m_strip;
    // Brings its own device and model, so a test uses either this or login(), not both.
    EditWindowFixture f;
};

void tst_InputPanel::init()
{
    ClientTestEnv::clearSettings();
}

// Qt Test runs this after every test function and data row, also after a failed one, so each step
// has to cope with parts that were never set up. The order matters: widgets go first, then the
// page, then the singleton's connection, and the emulator last, so nothing is left talking to a
// device that has been destroyed.
void tst_InputPanel::cleanup()
{
    m_tree.reset();
    m_strip.reset();
    f.close();
    DeviceConfigManage::getInstance()->closeConnection();
    m_device.reset();
}

// The prepare step runs after the emulator starts but before the client connects, so the client
// meets that state on its first read and not as a later change. A QVERIFY failing inside prepare
// leaves only the lambda: the failure is recorded, yet login() carries on.
bool tst_InputPanel::login(const std::function<void(DeviceModel &)> &prepare)
{
    m_device = std::make_unique<KestraneFixture>();
    if (!m_device->start())
        return false;
    if (prepare)
        prepare(m_device->model());
    if (!m_device->connectSingleton()) {
        qWarning("%s", qPrintable(m_device->error()));
        return false;
    }
    return true;
}

// The test object keeps ownership; the pointer is good until cleanup() or the next call. By the
// size hints checked in labelsAndPictures(), the rows need 30 + 16 * 48 = 798 pixels, so a height
// of 900 leaves room for all of them and some blank space below.
InputSignalWidget *tst_InputPanel::tree()
{
    m_tree = std::make_unique<InputSignalWidget>();
    m_tree->resize(300, 900);
    showAndRead(m_tree.get());
    return m_tree.get();
}

// Whoever calls this must have registered answerNextModal() beforehand, because the rename dialog
// opens while this function is still running. It relies on rename being the first action of the
// menu.
void tst_InputPanel::renameFromMenu(InputSignalWidget *widget, int port)
{
    InputCardTreeWidget *view = widget->treeWidget();
    QTreeWidgetItem *item = inputItem(widget, port);
    // Returns from this helper only; the calling test continues with the failure recorded.
    QVERIFY(item);
    view->setCurrentItem(item);
    // aboutToShow is emitted just before the menu appears, so the key press is put off by a zero
    // timer until the event loop runs again and the menu can take it.
    QMetaObject::Connection shown = QObject::connect(widget->contextMenu(), &QMenu::aboutToShow, widget, [widget] {
        QTimer::singleShot(0, widget, [widget] {
            QMenu *menu = widget->contextMenu();
            menu->setActiveAction(menu->actions().first());
            QTest::keyClick(menu, Qt::Key_Return);
        });
    });
    const QPoint p = view->visualItemRect(item).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->viewport()->mapToGlobal(p));
    QApplication::sendEvent(view->viewport(), &event);
    // Without this, a second call in the same test, as in rename(), would press Return twice.
    QObject::disconnect(shown);
}

void tst_InputPanel::labelsAndPictures()
{
    // A given name replaces the built-in label. Otherwise the label is the type and the port plus
    // one, counted over all types: port 4 is "DVI 5", not "DVI 1".
    QVERIFY(login([](DeviceModel &model) { QVERIFY(model.renameInputPort(1, QStringLiteral("Camera")).ok); }));
    InputSignalWidget *widget = tree();
    QTreeWidgetItem *root = widget->rootItem();
    QCOMPARE(root->text(0), shown("InputSignalWidget", "Video Inputs"));
    QCOMPARE(root->childCount(), 16);
    QCOMPARE(inputItem(widget, 0)->text(0), QStringLiteral("HDMI 1"));
    QCOMPARE(inputItem(widget, 1)->text(0), QStringLiteral("Camera"));
    QCOMPARE(inputItem(widget, 4)->text(0), QStringLiteral("DVI 5"));

    // The type is lower-cased and gets the suffix _signal or _signal_loss.
    const QString signal = InputSignalWidget::signalIconPath(QStringLiteral("HDMI"), true);
    const QString loss = InputSignalWidget::signalIconPath(QStringLiteral("HDMI"), false);
    QCOMPARE(signal, QStringLiteral(":/device/resource/device/hdmi_signal.png"));
    QCOMPARE(loss, QStringLiteral(":/device/resource/device/hdmi_signal_loss.png"));
    QCOMPARE(InputSignalWidget::signalIconPath(QStringLiteral("IP-Decoder"), true),
             QStringLiteral(":/device/resource/device/ip-decoder_signal.png"));
    // Missing files would give two empty pictures that compare equal, so existence and difference
    // are checked before the icons of the items are.
    QVERIFY(QFile::exists(signal) && QFile::exists(loss));
    QVERIFY(pictureOf(QIcon(signal)) != pictureOf(QIcon(loss)));
    QCOMPARE(pictureOf(inputItem(widget, 0)->icon(0)), pictureOf(QIcon(signal)));
    // Input 3 has no signal: its picture says so, and it cannot be dragged.
    QTreeWidgetItem *silent = inputItem(widget, 3);
    QCOMPARE(pictureOf(silent->icon(0)), pictureOf(QIcon(loss)));
    QVERIFY(!(silent->flags() & Qt::ItemIsDragEnabled));
    QVERIFY(inputItem(widget, 0)->flags() & Qt::ItemIsDragEnabled);

    // The tree's drag payload names the input for the canvas.
    InputCardTreeWidget *view = widget->treeWidget();
    // mimeData() hands over ownership, hence the unique_ptr. The payload is decoded with the
    // canvas's own reader, and index starts at -1 so that an untouched output cannot pass for
    // input 2.
    std::unique_ptr<QMimeData> data(view->model()->mimeData({EditWindowFixture::modelIndex(view, inputItem(widget, 2))}));
    int index = -1;
    QString kind;
    QVariant extra;
    QVERIFY(UICanvasDropPayload::decodeSource(data.get(), index, kind, extra));
    QCOMPARE(index, 2);
    QCOMPARE(kind, QStringLiteral("input"));
    QCOMPARE(extra.toInt(), -1);

    QStyleOptionViewItem option;
    QCOMPARE(view->delegate()->sizeHint(option, EditWindowFixture::modelIndex(view, root)), QSize(30, 30));
    QCOMPARE(view->delegate()->sizeHint(option, EditWindowFixture::modelIndex(view, inputItem(widget, 0))), QSize(48, 48));
}

// Counts how often the menu is about to show. Each showing closes itself through a zero timer, so
// an open menu cannot hold up the test.
void tst_InputPanel::contextMenuOnlyOverInputsWithSignal()
{
    QVERIFY(login());
    InputSignalWidget *widget = tree();
    InputCardTreeWidget *view = widget->treeWidget();
    int shown = 0;
    QObject::connect(widget->contextMenu(), &QMenu::aboutToShow, widget, [&] {
        ++shown;
        QTimer::singleShot(0, widget->contextMenu(), &QMenu::close);
    });
    auto requestAt = [&](const QPoint &p) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->viewport()->mapToGlobal(p));
        QApplication::sendEvent(view->viewport(), &event);
    };
    // The root, the silent input 3 and the blank area below the last row must all leave the menu
    // closed. The request over input 0 afterwards shows that the same kind of event does open it
    // elsewhere.
    requestAt(view->visualItemRect(widget->rootItem()).center());
    requestAt(view->visualItemRect(inputItem(widget, 3)).center());
    requestAt(QPoint(10, view->viewport()->height() - 5));
    QCOMPARE(shown, 0);
    requestAt(view->visualItemRect(inputItem(widget, 0)).center());
    QCOMPARE(shown, 1);
}

void tst_InputPanel::firstRebuild_data()
{
    QTest::addColumn<QList<int>>("silent");
    QTest::addColumn<int>("current");
    // Input 3 is silent without any preparation, so silencing 0, 1 and 2 makes 4 the first input
    // with a signal.
    QTest::newRow("first with a signal") << QList<int>{0, 1, 2} << 4;
    QList<int> all;
    for (int port = 0; port < 16; ++port)
        all << port;
    // With no signal anywhere, the choice falls back to input 0.
    QTest::newRow("none with a signal") << all << 0;
}

void tst_InputPanel::firstRebuild()
{
    QFETCH(QList<int>, silent);
    QFETCH(int, current);
    QVERIFY(login([&](DeviceModel &model) {
        for (int port : silent)
            QVERIFY(model.setInputSignal(port, false).ok);
    }));
    InputSignalWidget *widget = tree();
    QCOMPARE(sourceIndex(widget->currentSource()), current);
    QCOMPARE(sourceClip(widget->currentSource()), -1);
    // The reported source and the highlighted item have to agree.
    QCOMPARE(widget->treeWidget()->currentItem(), inputItem(widget, current));
}

void tst_InputPanel::rebuildKeepsOrLosesTheInput()
{
    QVERIFY(login());
    InputSignalWidget *widget = tree();
    widget->treeWidget()->setCurrentItem(inputItem(widget, 6));
    QCOMPARE(sourceIndex(widget->currentSource()), 6);

    // A signal change rebuilds the tree; the input stays current.
    QSignalSpy rebuilt(DeviceConfigManage::getInstance(), &DeviceConfigManage::inputcardChanged);
    QVERIFY(m_device->model().setInputSignal(1, false).ok);
    QVERIFY(rebuilt.wait());
    QCOMPARE(sourceIndex(widget->currentSource()), 6);
    QVERIFY(!(inputItem(widget, 1)->flags() & Qt::ItemIsDragEnabled));

    // The device comes back with four inputs: input 6 is gone, none is current.
    const QJsonArray inputs{QJsonObject{{"cardType", 1}}, QJsonObject{{"cardType", 1}}, QJsonObject{{"cardType", 2}},
                            QJsonObject{{"cardType", 2}}};
    QString error;
    QVERIFY2(m_device->model().loadConfig(QJsonObject{{"inputs", inputs}}, &error), qPrintable(error));
    // The test refreshes the list and emits the signal itself, so the rebuild is done when emit
    // returns and no wait is needed. The new ports are 0 to 3. Unlike the first build, losing the
    // current input does not pick another one: index and clip both become -1.
    DeviceConfigManage::getInstance()->getInputCardPortList(true);
    emit DeviceConfigManage::getInstance()->inputcardChanged();
    QCOMPARE(widget->rootItem()->childCount(), 4);
    QCOMPARE(sourceIndex(widget->currentSource()), -1);
    QCOMPARE(sourceClip(widget->currentSource()), -1);
}

// The page wires the tree and the strip together.
void tst_InputPanel::treeAndStripSelectEachOther()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    InputSignalWidget *widget = f.page->leftWidget()->inputSignalWidget();
    InputPreviewWidget *strip = f.page->inputPreviewWidget();
    // Without a preview the strip is hidden; shown, it holds the inputs with a signal.
    strip->show();
    // Five of the 16 inputs are silent, which leaves 11 tiles. The spies are created only after
    // the strip is filled, so they count nothing but the effects of the clicks.
    QTRY_COMPARE(strip->listWidget()->count(), 11);
    QSignalSpy treeChanges(widget, &InputSignalWidget::currentIndexChanged);
    QSignalSpy stripChanges(strip, &InputPreviewWidget::currentIndexChanged);

    InputCardTreeWidget *view = widget->treeWidget();
    clickRow(view, view->visualItemRect(inputItem(widget, 2)));
    // The strip follows the tree without emitting its own change signal.
    QCOMPARE(selectedTiles(strip), QList<int>{2});
    QCOMPARE(treeChanges.count(), 1);
    QCOMPARE(stripChanges.count(), 0);

    QListWidget *list = strip->listWidget();
    // Tile 7 may lie outside the visible part of the strip, and the click goes by position.
    list->scrollToItem(tile(strip, 7));
    clickRow(list, list->visualItemRect(tile(strip, 7)));
    QCOMPARE(sourceIndex(f.page->leftWidget()->currentSource()), 7);
    QCOMPARE(view->currentItem(), inputItem(widget, 7));
    QCOMPARE(selectedTiles(strip), QList<int>{7});
    // The other direction differs: a click in the strip moves the tree, and the tree does announce
    // it, so its count goes from 1 to 2 while the strip's rises only by its own click.
    QCOMPARE(stripChanges.count(), 1);
    QCOMPARE(treeChanges.count(), 2);

    // The root names no input: the strip shows none chosen either.
    clickRow(view, view->visualItemRect(widget->rootItem()));
    QCOMPARE(sourceIndex(f.page->leftWidget()->currentSource()), -1);
    QCOMPARE(sourceClip(f.page->leftWidget()->currentSource()), -1);
    QVERIFY(selectedTiles(strip).isEmpty());
}

void tst_InputPanel::rename()
{
    QVERIFY(login());
    InputSignalWidget *widget = tree();
    QString title;
    QString initial;
    QString box;
    // First blanks, which are refused, then a name.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputDialog *>(modal);
        QVERIFY(dialog);
        title = dialog->windowTitle();
        initial = dialog->text();
        answerNextModal([&](QWidget *critical) {
            box = messageText(critical);
            qobject_cast<QDialog *>(critical)->accept();
        }, dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("   "));
        dialog->accept();
    });
    renameFromMenu(widget, 2);
    // The title counts from one, so port 2 reads as 3.
    QCOMPARE(title, QStringLiteral("输入3-重命名"));
    QCOMPARE(initial, QStringLiteral("HDMI 3"));
    QTRY_COMPARE(box, QStringLiteral("名称不能为空！"));
    // The stored name is still empty: "HDMI 3" is a derived label and was not saved by the refused
    // attempt.
    QCOMPARE(m_device->model().inputPort(2).name, QString());

    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputDialog *>(modal);
        QVERIFY(dialog);
        // Surrounding blanks are dropped, so the device stores "Lobby" without them.
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("  Lobby  "));
        dialog->accept();
    });
    renameFromMenu(widget, 2);
    QCOMPARE(m_device->model().inputPort(2).name, QStringLiteral("Lobby"));
    QCOMPARE(inputItem(widget, 2)->text(0), QStringLiteral("Lobby"));
}

void tst_InputPanel::renameRefused()
{
    QVERIFY(login());
    InputSignalWidget *widget = tree();
    QVERIFY(m_device->emulator().isListening());
    // Armed before the dialog opens, so the rename is the call that gets refused. The tree must
    // then keep the old label and not show the typed name.
    m_device->emulator().failNextCall(QStringLiteral("reNameInputCardPort"));
    QString box;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputDialog *>(modal);
        QVERIFY(dialog);
        answerNextModal([&](QWidget *critical) {
            box = messageText(critical);
            qobject_cast<QDialog *>(critical)->accept();
        }, dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Lobby"));
        dialog->accept();
    });
    renameFromMenu(widget, 0);
    QTRY_COMPARE(box, QStringLiteral("修改名称失败！"));
    QCOMPARE(inputItem(widget, 0)->text(0), QStringLiteral("HDMI 1"));
}

// The device tells every client but this one: the strip follows the tree.
void tst_InputPanel::renameHereReachesTheStrip()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    InputSignalWidget *widget = f.page->leftWidget()->inputSignalWidget();
    InputPreviewWidget *strip = f.page->inputPreviewWidget();
    strip->show();
    QTRY_COMPARE(strip->listWidget()->count(), 11);
    // A count of zero at the end proves that the strip got the new name inside the client and not
    // through the device's notification.
    QSignalSpy told(f.library(), &DeviceConfigManage::syncInputRename);
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<InputDialog *>(modal);
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("Lobby"));
        dialog->accept();
    });
    renameFromMenu(widget, 2);
    QCOMPARE(f.model().inputPort(2).name, QStringLiteral("Lobby"));
    QCOMPARE(inputItem(widget, 2)->text(0), QStringLiteral("Lobby"));
    QCOMPARE(tile(strip, 2)->text(), QStringLiteral("Lobby"));
    // renameFromMenu() made input 2 current, which selected its tile; the rename must not drop
    // that selection.
    QCOMPARE(selectedTiles(strip), QList<int>{2});
    QCOMPARE(told.count(), 0);
}

void tst_InputPanel::deviceSideRenameReachesTheTree()
{
    QVERIFY2(f.open(), qPrintable(f.error()));
    InputSignalWidget *widget = f.page->leftWidget()->inputSignalWidget();
    InputPreviewWidget *strip = f.page->inputPreviewWidget();
    showAndRead(strip);
    QSignalSpy renamed(f.library(), &DeviceConfigManage::syncInputRename);
    // The command changes the name at the device, so here the notification is the only way the
    // client learns of it. "ok" only answers the command; the labels are checked after the signal
    // has arrived.
    QCOMPARE(f.command(QStringLiteral("rename-input 2 Lobby")), QStringLiteral("ok"));
    QVERIFY(renamed.wait());
    QCOMPARE(inputItem(widget, 2)->text(0), QStringLiteral("Lobby"));
    QCOMPARE(tile(strip, 2)->text(), QStringLiteral("Lobby"));
}

void tst_InputPanel::stripWithoutPreview()
{
    QVERIFY(login());
    // The tiles below are still pictures only as long as no preview is running.
    QVERIFY(!PreviewManage::getInstance()->isPreviewing());
    m_strip = std::make_unique<InputPreviewWidget>();
    m_strip->resize(1000, 150);
    showAndRead(m_strip.get());
    QListWidget *list = m_strip->listWidget();
    QCOMPARE(list->count(), 11);
    QVERIFY(!tile(m_strip.get(), 3));
    QListWidgetItem *first = tile(m_strip.get(), 0);
    QCOMPARE(first->text(), QStringLiteral("HDMI 1"));
    QCOMPARE(first->sizeHint(), QSize(212, 122));
    // A tile without a preview is a plain icon with no widget placed on it.
    QVERIFY(!list->itemWidget(first));
    // Scaled with the same size and mode as the tile's icon, since the comparison is pixel by
    // pixel and smooth scaling would give other values.
    const QImage picture = QPixmap(QStringLiteral(":/images/nosignal"))
                               .scaled(176, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                               .toImage();
    QCOMPARE(first->icon().pixmap(176, 100).toImage(), picture);

    // The row is looked up from the tile because silent inputs are left out, so a port number
    // cannot serve as a row.
    std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(list->row(tile(m_strip.get(), 4)), 0)}));
    int index = -1;
    QString kind;
    QVariant extra;
    QVERIFY(UICanvasDropPayload::decodeSource(data.get(), index, kind, extra));
    QCOMPARE(index, 4);
    QCOMPARE(kind, QStringLiteral("input"));
    QCOMPARE(extra.toInt(), -1);
}

// The Q_OBJECT class is defined in a source file and not in a header, so its moc output has to be
// included after it.
KR_CLIENT_TEST_MAIN(tst_InputPanel)
#include "tst_InputPanel.moc"
