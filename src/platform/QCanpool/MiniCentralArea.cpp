/*
 * Configures the scroll area at construction so that tall content gets a vertical bar and wide
 * content no horizontal one.
 */
#include "MiniCentralArea.h"

namespace QCanpool {

MiniCentralArea::MiniCentralArea(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

MiniCentralArea::~MiniCentralArea() = default;

} // namespace QCanpool
