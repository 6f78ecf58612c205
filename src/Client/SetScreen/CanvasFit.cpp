#include "CanvasFit.h"

#include "UICanvasView.h"

#include <algorithm>

namespace {
double fitAxis(double viewLength, double sceneLength)
{
    const double needed = std::max(viewLength, sceneLength + 2 * CanvasFit::Margin);
    // Only a view of no size over a scene of no size gets here with nothing
    // to divide by; it keeps the natural size.
    return needed > 0 ? viewLength / needed : 1.0;
}
} // namespace

double CanvasFit::zoomFor(double viewWidth, double viewHeight, double sceneWidth, double sceneHeight)
{
    return std::min(fitAxis(viewWidth, sceneWidth), fitAxis(viewHeight, sceneHeight));
}

void CanvasFit::reScale(UICanvasView *view)
{
    // A view not laid out yet has no size: a zoom of 0 would not be
    // invertible, so the zoom stays until the view has a size.
    if (!view || view->width() <= 0 || view->height() <= 0)
        return;
    const QRectF scene = view->sceneRect();
    const double zoom = zoomFor(view->width(), view->height(), scene.width(), scene.height());
    view->setZoom(zoom, zoom);
}
