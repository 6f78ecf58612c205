#pragma once

#include "QtAVGlobal.h"
#include "VideoFilter.h"
#include "VideoFrame.h"
#include "VideoRenderer.h"
#include "GraphicsItemRenderer.h"
#include "WidgetRenderer.h"
