// The module's entry: the table of its functions.
#include "platform/vision/vision_module.hpp"

namespace {

// Entries are matched by position, so their order must follow the members of VisionFunctions.
const glifora::platform::VisionFunctions kFunctions = {
    glifora::platform::decodeImage,   glifora::platform::cropImage,
    glifora::platform::straighten,    glifora::platform::greyScaled,
    glifora::platform::recognizeText, glifora::platform::loadNetwork,
    glifora::platform::freeNetwork,   glifora::platform::runNetwork,
};

}  // namespace

// The loader looks this name up with dlsym, so it must stay unmangled and exported; renaming it
// leaves the loader with no functions.
extern "C" __attribute__((visibility("default"))) const glifora::platform::VisionFunctions*
glifora_vision_functions() {
  return &kFunctions;
}
