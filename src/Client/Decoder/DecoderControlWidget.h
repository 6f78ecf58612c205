#pragma once

#include "DecoderProto.pb.h"
#include "UICanvas/UICanvasScreenItem.h"
#include "UICanvas/UICanvasItemManager.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

class QGraphicsScene;



namespace Ui {
class DecoderControlWidget;
}

// The decoder's output as an N x N grid of channels: the window style, the
// binding of sources to channels by drop and double click, auto-assign,
// clear and the camera of the selected channel. Every change is shown only
// after the decoder accepted it. The channel cells are canvas screen items
// in a scene of the page's own.
class DecoderControlWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DecoderControlWidget(QWidget* parent = nullptr);
    ~DecoderControlWidget() override;

    static DecoderControlWidget* instance();

    QGraphicsScene* scene() const { return m_scene; }
    int windowStyle() const { return m_windowStyle; }
    const com::qz::protobuf::Decoder& channelList() const { return m_channels; }
    UICanvasScreenItem* currentChannel() const { return m_currentChannel; }
    // The channel item with that number; null when the grid has none.
    UICanvasScreenItem* channelItem(int number) const;

    // Reads the decoder's layout and builds the grid from it at the next show
    // (or now, when the page is visible).
    void markLayoutStale();
    // A layout read is due (after a login, until the page has read it).
    bool isLayoutPending() const { return m_layoutStale; }

public slots:
    void PtzControl(int value);

    void mousePressScreen(UICanvasScreenItem* item);
    bool doubleClickScreen(UICanvasScreenItem* item);
    bool droppedScreen(UICanvasScreenItem* item, QVariant data);

private slots:
    void on_pushButtonStyle1_clicked();
    void on_pushButtonStyle2_clicked();
    void on_pushButtonStyle3_clicked();
    void on_pushButtonStyle4_clicked();
    void on_pushButtonStyle5_clicked();
    void on_pushButtonStyle6_clicked();
    void on_pushButtonStyle7_clicked();
    void on_pushButtonStyle8_clicked();
    void on_pushButtonAuto_clicked();
    void on_pushButtonClear_clicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseStyle(int style);
    void rebuildChannels();
    // The channel items bottom-up in the scene's stacking order, held weakly.
    QList<QPointer<UICanvasScreenItem>> collectChannels() const;
    bool bind(UICanvasScreenItem* item, const QByteArray& bytes);
    bool unbind(UICanvasScreenItem* item);
    void removeEntry(int number);
    bool isOwnItem(const UICanvasScreenItem* item) const;
    // The screen slots follow the canvas's current manager.
    void followCanvasManager();
    void loadLayout();
    void setBusy(bool busy);

    Ui::DecoderControlWidget* ui;
    QGraphicsScene* m_scene = nullptr;
    int m_windowStyle = 2;
    com::qz::protobuf::Decoder m_channels;
    QPointer<UICanvasScreenItem> m_currentChannel;
    QPointer<UICanvasItemManager> m_manager;
    // Style, auto-assign and clear refuse to start while one of them runs.
    bool m_busy = false;
    bool m_layoutStale = false;
    static DecoderControlWidget* s_instance;
};
