// The start-up tests work in scratch directories.
#pragma once

#include "support/scratch_dir.h"
