#pragma once

#include <QWidget>

namespace Ui {
class InputPreviewWidget;
}

class QListWidget;
class QListWidgetItem;

// The strip of input thumbnails below the canvas: one tile per input with a
// signal, live while the preview runs, else a fixed picture. Tiles are
// dragged onto the canvas like the input tree's items.
class InputPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InputPreviewWidget(QWidget *parent = nullptr);
    ~InputPreviewWidget() override;

    QListWidget *listWidget() const;

public slots:
    void refresh();
    // Selects the input's tile, if it has one; the current tile stays, so no
    // signal comes back.
    void setCurrentIndex(int index);

signals:
    void currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_listWidgetPreview_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);

private:
    void onInputCardChanged();
    // Hands every tile's renderer back to the preview and deletes the tiles.
    void releaseTiles();

    Ui::InputPreviewWidget *ui = nullptr;
};
