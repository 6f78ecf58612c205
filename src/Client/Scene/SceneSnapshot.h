#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

class UICanvasView;

// The snapshot pictures of scenes: "./scene/images/%1_%2.jpg" in the working
// folder, screen group and scene counted from 1.
class SceneSnapshot
{
public:
    // Pictures larger than this on a side are not read (a damaged or hostile
    // file must not make the list allocate gigabytes).
    static constexpr int MaxSide = 8192;
    // The icon size of the lists' icon mode.
    static constexpr QSize ThumbnailSize{176, 100};

    static QString path(int group, int scene);
    // The scene's thumbnail; ":/images/scene_lose" when the file is missing,
    // not a picture, truncated or of absurd dimensions.
    static QIcon thumbnail(int group, int scene);
    // The whole canvas of view as the scene's picture; false when it could not be written.
    static bool write(UICanvasView *view, int group, int scene);
    // A missing file is no error.
    static void remove(int group, int scene);
};
