#include "LoadPhotoDelegate.h"

// The interface's operations are inline and do nothing by default.
