#pragma once

// The share card value lives with the model that keeps it; this library draws it
// (ShareImage::render and ShareImage::encodePNG are defined in ShareImage.cpp here).
#include "app/ShareImage.h"
