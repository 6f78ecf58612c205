#pragma once

#include "QCanpoolGlobal.h"

#include <QDialog>

class QVBoxLayout;

namespace QCanpool {

class FancyBar;
class FramelessResizer;

// A frameless QDialog with the kit's title bar above its central widget.
class QCANPOOL_EXPORT FancyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FancyDialog(QWidget *parent = nullptr);
    ~FancyDialog() override;

    FancyBar *fancyBar() const;

    // Takes ownership; a previous central widget is deleted.
    void setCentralWidget(QWidget *widget);
    QWidget *centralWidget() const;

    // false: the user cannot resize the dialog, and from the moment it is
    // shown (or now, when it is visible) its size is fixed.
    void setWidgetResizable(bool resizable);
    bool isWidgetResizable() const;

    // Hides QWidget::setWindowFlags: the dialog stays frameless and the title
    // bar drops the buttons whose hints are missing.
    void setWindowFlags(Qt::WindowFlags flags);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fixSize();

    FancyBar *m_bar = nullptr;
    QWidget *m_centralWidget = nullptr;
    QVBoxLayout *m_layout = nullptr;
    FramelessResizer *m_resizer = nullptr;
    bool m_resizable = true;
    bool m_fixedByKit = false;
};

} // namespace QCanpool
