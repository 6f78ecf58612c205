/*
 * Declares a picture tile that draws its own hover and selection frames and leaves it to its user
 * to decide what a click selects.
 */
#pragma once

#include "QCanpoolGlobal.h"

#include <QPixmap>
#include <QWidget>

namespace QCanpool {

// A clickable thumbnail of a skin picture; the selected one is framed.
class QCANPOOL_EXPORT SkinItem : public QWidget
{
    Q_OBJECT
public:
    explicit SkinItem(QWidget *parent = nullptr);
    ~SkinItem() override;

    void setPixmapName(const QString &name);
    QString pixmapName() const;

    void select(bool selected);
    bool isSelected() const;

    QSize sizeHint() const override;

signals:
    // Emitted on release, not on press.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_name;
    QPixmap m_pixmap;
    // m_pixmap at the last painted inner size; null after a new name is set.
    QPixmap m_scaled;
    bool m_selected = false;
    bool m_hovered = false;
    // True from a left press until the next mouse release.
    bool m_pressed = false;
};

} // namespace QCanpool
