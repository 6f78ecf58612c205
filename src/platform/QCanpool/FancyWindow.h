#pragma once

#include "QCanpoolGlobal.h"

#include <QMainWindow>
#include <QPixmap>

namespace QCanpool {

class FancyBar;
class FramelessResizer;

// A frameless main window with the kit's title bar (the menu widget slot), a
// status bar with a size grip and a central widget. Its background shows the
// picture of the "skin" setting of the kit's settings store, when set.
class QCANPOOL_EXPORT FancyWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit FancyWindow(QWidget *parent = nullptr);
    ~FancyWindow() override;

    FancyBar *fancyBar() const;

    void setWidgetResizable(bool resizable);
    bool isWidgetResizable() const;

    // Hides QWidget::setWindowFlags, as in FancyDialog.
    void setWindowFlags(Qt::WindowFlags flags);

signals:
    // false while maximised or full screen (the edges do not resize then).
    void resizable(bool resizable);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FancyBar *m_bar = nullptr;
    FramelessResizer *m_resizer = nullptr;
    bool m_resizable = true;
    bool m_lastResizable = true;
    QString m_skinName;
    QPixmap m_skin;
    QPixmap m_scaledSkin;
};

} // namespace QCanpool
