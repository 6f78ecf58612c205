/*
 * Tests the colour and font dialogs from the outside: their frame, the result code of exec() and
 * the value handed back. The modal tests arm answerNextModal() first and only then call exec(),
 * because exec() blocks in its own event loop until the armed handler clicks a button. Each test
 * builds its own dialog, so no selection carries over between them.
 */
#include "../ModalAnswer.h"

#include "ColorFont/CustomColorDialog.h"
#include "ColorFont/CustomFontDialog.h"
#include "Common/MainWindowHook.h"
#include "FancyBar.h"
#include "Mask/MaskGuard.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// The search is recursive, so passing the outer frame also finds a button box nested in the
// embedded Qt dialog. Gives null when there is no box or the box lacks that button.
QPushButton *standardButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

} // namespace

class tst_ColorFont : public QObject
{
    Q_OBJECT

private slots:
    void colourFrame();
    void colourCancelKeepsOldColour();
    void colourOkGivesColour();
    void colourTitleBarClose();
    void fontFrameHidesEffectsAndSample();
    void fontOkAndSignal();
    void usableUnderBusyMainWindow();
};

void tst_ColorFont::colourFrame()
{
    CustomColorDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Color"));
    QCOMPARE(dialog.size(), QSize(580, 460));
    QVERIFY(!dialog.isWidgetResizable());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QColorDialog *embedded = dialog.colorDialog();
    QCOMPARE(dialog.centralWidget(), embedded);
    QVERIFY(!embedded->isWindow());
    // Qt's own dialog is built from child widgets; a native one would leave standardButton() no
    // button to find.
    QVERIFY(embedded->testOption(QColorDialog::DontUseNativeDialog));
}

void tst_ColorFont::colourCancelKeepsOldColour()
{
    QColor colour(10, 20, 30);
    CustomColorDialog dialog;
    dialog.setCurrentColor(Qt::red);
    answerNextModal([](QWidget *modal) {
        QTest::mouseClick(standardButton(modal, QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    const int result = dialog.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    // Follows a caller's usual pattern: red is preset in the dialog, but Cancel gives Rejected, so
    // the assignment is skipped and colour stays 10, 20, 30.
    if (result == QDialog::Accepted)
        colour = dialog.selectedColor();
    QCOMPARE(colour, QColor(10, 20, 30));
}

void tst_ColorFont::colourOkGivesColour()
{
    CustomColorDialog dialog;
    dialog.setCurrentColor(QColor(0, 128, 255));
    answerNextModal([](QWidget *modal) {
        QTest::mouseClick(standardButton(modal, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedColor(), QColor(0, 128, 255));
}

void tst_ColorFont::colourTitleBarClose()
{
    CustomColorDialog dialog;
    answerNextModal([](QWidget *modal) {
        QTest::mouseClick(qobject_cast<QCanpool::FancyDialog *>(modal)->fancyBar()->closeButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

void tst_ColorFont::fontFrameHidesEffectsAndSample()
{
    CustomFontDialog dialog;
    dialog.show();
    // isVisible() is false for any child of a hidden window, so the checks below mean something
    // only once the dialog is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Font"));
    QCOMPARE(dialog.size(), QSize(580, 460));
    const QList<QGroupBox *> boxes = dialog.fontDialog()->findChildren<QGroupBox *>();
    // An empty list would let the loop pass without checking anything.
    QVERIFY(!boxes.isEmpty());
    for (QGroupBox *box : boxes)
        QVERIFY(!box->isVisible());
    for (QCheckBox *check : dialog.fontDialog()->findChildren<QCheckBox *>())
        QVERIFY(!check->isVisible()); // strikeout, underline
    QVERIFY(dialog.fontDialog()->isVisible());
}

void tst_ColorFont::fontOkAndSignal()
{
    CustomFontDialog dialog;
    QSignalSpy changed(&dialog, &CustomFontDialog::currentFontChanged);
    QFont font = dialog.fontDialog()->currentFont();
    // Picks a size that differs from the current one, so that setting the font is a real change: 9
    // becomes 14, and 14 becomes 16.
    font.setPointSize(font.pointSize() == 14 ? 16 : 14);
    dialog.setCurrentFont(font);
    QVERIFY(changed.count() >= 1);
    answerNextModal([](QWidget *modal) {
        QTest::mouseClick(standardButton(modal, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFont().pointSize(), font.pointSize());
}

void tst_ColorFont::usableUnderBusyMainWindow()
{
    QWidget mainWindow;
    mainWindow.resize(600, 400);
    mainWindow.show();
    MainWindowHook::setMainWindow(&mainWindow);
    CustomColorDialog dialog(&mainWindow);
    bool enabled = false;
    answerNextModal([&](QWidget *modal) {
        MaskGuard mask;
        // Sampled while the mask is up and verified after exec(), since a failing QVERIFY in here
        // would leave only the lambda.
        enabled = modal->isEnabled() && standardButton(modal, QDialogButtonBox::Ok)->isEnabled();
        mask.close();
        QTest::mouseClick(standardButton(modal, QDialogButtonBox::Ok), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(enabled);
    // mainWindow is a local, so its address must not stay registered after this function returns.
    MainWindowHook::setMainWindow(nullptr);
}

QTEST_MAIN(tst_ColorFont)
#include "tst_ColorFont.moc"
