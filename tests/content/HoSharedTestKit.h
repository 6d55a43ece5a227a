#pragma once
// The earlier helper's header: its names are the one content kit's now (tests/content/README.md).
#include "tests/content/ContentKit.h"
