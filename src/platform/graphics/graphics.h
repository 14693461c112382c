#pragma once

// What most drawing code needs. Pictures, icons, bit copies and offscreen worlds have their own
// headers.

#include "platform/graphics/port.h"
#include "platform/graphics/port_guards.h"
#include "platform/graphics/shapes.h"
#include "platform/graphics/text_drawing.h"
