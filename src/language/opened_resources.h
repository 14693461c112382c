#pragma once

namespace zq {

// Makes the resource file that a method opened last the layer's current one, if there is one.
void UseOpenedResourceFile();

}  // namespace zq
