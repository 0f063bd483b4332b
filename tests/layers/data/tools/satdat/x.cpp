// A tool that reaches the server.
#include "tools/satdat/x.h"
#include "server/run_driver.h"
#include "bbs/config.h"
