// The input clip dialog: the clip kept inside the input, and its rectangle
// drawn over the preview renderer at the preview's scale.

#include "ClientTestDialogs.h"
#include "ClientTestEnv.h"

#include "AddInputClipDialog/AddInputClipDialog.h"
#include "AddInputClipDialog/AddInputClipWidget.h"
#include "AddInputClipDialog/CustomVideoFilter.h"
#include "Preview/PreviewManage.h"

#include <QtAV/VideoFrame.h>
#include <QtAV/VideoRenderer.h>

#include <QSpinBox>

#include <memory>

using namespace ClientTestDialogs;

namespace {

// Replaces the spin box's text by typing, as an operator does.
void type(QSpinBox *box, int value)
{
    // Ctrl+A selects the old digits, so the typed ones replace them instead of being inserted
    // among them.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

// The frame's colour within two pixels of a point, along a direction.
bool frameNear(const QImage &image, QPoint at, QPoint step)
{
    // Takes five samples: at (240, 200) with step (1, 0) it reads x from 238 to 242. The slack
    // allows for rounding of the edge, but the colour must match exactly. The point has to lie at
    // least two pixels inside the image along the step.
    for (int t = -2; t <= 2; ++t) {
        if (QColor(image.pixel(at + t * step)) == CustomVideoFilter::frameColor())
            return true;
    }
    return false;
}

} // namespace

class tst_AddInputClipDialog : public QObject
{
    Q_OBJECT

private slots:
    void bounds_data();
    void bounds();
    void overlayOverThePreview();
    void buttonsCloseTheDialog_data();
    void buttonsCloseTheDialog();
    void previewStoppedUnderTheDialog();

private:
    std::unique_ptr<AddInputClipDialog> open(const QSize &source, const QRect &clip);
};

// Returns null when the window does not appear, because QVERIFY cannot be used in a function that
// returns a value. Callers verify the pointer before using it.
std::unique_ptr<AddInputClipDialog> tst_AddInputClipDialog::open(const QSize &source, const QRect &clip)
{
    auto dialog = std::make_unique<AddInputClipDialog>(0, source);
    dialog->setClip(clip);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    return dialog;
}

void tst_AddInputClipDialog::bounds_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("clip");
    const QSize hd(1920, 1080);
    // 1000 + 1000 passes the right edge at 1920, so X becomes 1920 - 1000 = 920 and the width
    // stays.
    QTest::newRow("X pulled back") << hd << QRect(0, 0, 1000, 500) << "spinBoxX" << 1000 << QRect(920, 0, 1000, 500);
    // The field being edited is the one that gives way: 800 + 1200 is too wide, so the width
    // becomes 1920 - 800 = 1120 and X stays.
    QTest::newRow("width pulled back") << hd << QRect(800, 0, 500, 500) << "spinBoxWidth" << 1200
                                       << QRect(800, 0, 1120, 500);
    // 700 + 500 passes 1080, so Y becomes 1080 - 500 = 580.
    QTest::newRow("Y pulled back") << hd << QRect(0, 0, 500, 500) << "spinBoxY" << 700 << QRect(0, 580, 500, 500);
    // With Y at 600 the height can be at most 1080 - 600 = 480.
    QTest::newRow("height pulled back") << hd << QRect(0, 600, 500, 100) << "spinBoxHeight" << 600
                                        << QRect(0, 600, 500, 480);
    // 1400 + 500 = 1900 still fits within 1920, so the typed value is kept.
    QTest::newRow("inside stays") << hd << QRect(100, 100, 500, 500) << "spinBoxX" << 1400
                                  << QRect(1400, 100, 500, 500);
    // No size known: nothing to keep the clip inside, and no overlay.
    QTest::newRow("zero width") << QSize(0, 1080) << QRect(0, 0, 100, 100) << "spinBoxX" << 5000
                                << QRect(5000, 0, 100, 100);
    QTest::newRow("zero height") << QSize(1920, 0) << QRect(0, 0, 100, 100) << "spinBoxHeight" << 5000
                                 << QRect(0, 0, 100, 5000);
}

void tst_AddInputClipDialog::bounds()
{
    QFETCH(QSize, source);
    QFETCH(QRect, start);
    QFETCH(QString, box);
    QFETCH(int, value);
    QFETCH(QRect, clip);
    const auto dialog = open(source, start);
    QVERIFY(dialog);
    // Checked before typing, so that a clip altered by setClip() is told apart from one altered by
    // the spin box.
    QCOMPARE(dialog->clip(), start);
    type(child<QSpinBox>(dialog.get(), qPrintable(box)), value);
    QCOMPARE(dialog->clip(), clip);
    QVERIFY(dialog->overlay());
    // QSize::isEmpty() holds when either side is zero, which covers both of the zero rows. The
    // overlay object exists even then, but has no rectangle to draw.
    if (source.isEmpty())
        QVERIFY(dialog->overlay()->clipRect().isNull());
}

void tst_AddInputClipDialog::overlayOverThePreview()
{
    // Counts are compared with this one, as the shared manager may already hold other renderers.
    const int before = PreviewManage::getInstance()->rendererCount();
    auto dialog = open(QSize(1920, 1080), QRect(0, 0, 100, 100));
    QVERIFY(dialog);
    QCOMPARE(PreviewManage::getInstance()->rendererCount(), before + 1);
    QtAV::VideoRenderer *renderer = dialog->renderer();
    QVERIFY(renderer && renderer->widget());
    // A quarter of the source on each axis. The overlay and pixel positions below rest on this
    // scale.
    QCOMPARE(renderer->widget()->size(), QSize(480, 270));
    QVERIFY(renderer->filters().contains(dialog->overlay()));

    type(child<QSpinBox>(dialog.get(), "spinBoxWidth"), 960);
    type(child<QSpinBox>(dialog.get(), "spinBoxHeight"), 540);
    type(child<QSpinBox>(dialog.get(), "spinBoxX"), 960);
    type(child<QSpinBox>(dialog.get(), "spinBoxY"), 540);
    // 960 + 960 = 1920 and 540 + 540 = 1080: the clip touches the right and bottom edges exactly
    // and nothing is pulled back.
    QCOMPARE(dialog->clip(), QRect(960, 540, 960, 540));
    QCOMPARE(dialog->overlay()->clipRect(), QRectF(240, 135, 240, 135));

    // Drawn over the picture: the frame on the rectangle's edge, the
    // picture inside it and beside it.
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::green);
    renderer->receive(QtAV::VideoFrame(picture));
    const QImage shown = renderer->widget()->grab().toImage();
    QCOMPARE(shown.size(), QSize(480, 270));
    // The left edge is looked for across x = 240 and the top edge across y = 135, each well away
    // from the corner. Ten pixels to the left of the edge, at x = 230, no frame colour may show.
    QVERIFY(frameNear(shown, QPoint(240, 200), QPoint(1, 0)));
    QVERIFY(frameNear(shown, QPoint(300, 135), QPoint(0, 1)));
    QVERIFY(!frameNear(shown, QPoint(230, 200), QPoint(1, 0)));
    QCOMPARE(QColor(shown.pixel(300, 200)), QColor(Qt::green));
    QCOMPARE(QColor(shown.pixel(100, 100)), QColor(Qt::green));

    // Destroying the dialog must also take its renderer out of the manager.
    dialog.reset();
    QCOMPARE(PreviewManage::getInstance()->rendererCount(), before);
}

void tst_AddInputClipDialog::buttonsCloseTheDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << "pushButtonOk" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "pushButtonCancel" << int(QDialog::Rejected);
}

void tst_AddInputClipDialog::buttonsCloseTheDialog()
{
    QFETCH(QString, button);
    QFETCH(int, result);
    AddInputClipDialog dialog(0, QSize(1920, 1080));
    dialog.setClip(QRect(10, 20, 300, 400));
    // Arranged before exec(), which blocks until the dialog closes. Capturing by reference works
    // because the handler runs while exec() is still on the stack.
    answerNextModal([&](QWidget *modal) {
        QCOMPARE(modal, &dialog);
        click(modal, qPrintable(button));
    });
    QCOMPARE(dialog.exec(), result);
    // Neither button may change the clip, so a cancelled dialog still reports the one it was
    // given.
    QCOMPARE(dialog.clip(), QRect(10, 20, 300, 400));
}

void tst_AddInputClipDialog::previewStoppedUnderTheDialog()
{
    auto dialog = open(QSize(1920, 1080), QRect(0, 0, 100, 100));
    QVERIFY(dialog);
    // The preview deletes every renderer when it stops, the dialog's too.
    PreviewManage::getInstance()->stopPreview();
    QVERIFY(!dialog->renderer());
    QVERIFY(!dialog->overlay());
    // The limits come from the source size and not from the renderer, so they still hold: 1900 +
    // 100 is too far and X becomes 1920 - 100 = 1820.
    type(child<QSpinBox>(dialog.get(), "spinBoxX"), 1900);
    QCOMPARE(dialog->clip(), QRect(1820, 0, 100, 100));
    // Runs the dialog's teardown with its renderer already deleted.
    dialog.reset();
}

KR_CLIENT_TEST_MAIN(tst_AddInputClipDialog)
#include "tst_AddInputClipDialog.moc"
