#pragma once

// The art layer's textures are the canvas layer's: the scene graph draws them as they are.
#include "platform/canvas/Texture.h"
