// A layer reaching a folder that is no layer, and one of its own level.
#include "bench/catalogue.h"
#include "bbs/config.h"
#include "server/usage_screen.h"
