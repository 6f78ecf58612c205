#pragma once

class UICanvasView;

// Fits the wall into the view that shows it. The wall editing, wall
// configuration and matrix pages all call this for the one shared view.
class CanvasFit
{
public:
    // Zooms the view so that its scene, with a margin of 200 on every side,
    // fits; never zooms above 1. The margin exists only in this computation:
    // the scene rectangle stays the wall size, which the split layouts read.
    static void reScale(UICanvasView *view);

    // The zoom reScale sets for a view of viewWidth x viewHeight showing a
    // scene of sceneWidth x sceneHeight.
    static double zoomFor(double viewWidth, double viewHeight, double sceneWidth, double sceneHeight);

    static constexpr int Margin = 200;
};
