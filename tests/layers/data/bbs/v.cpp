// A layer that includes the one above it.
#include "server/run_state.h"
