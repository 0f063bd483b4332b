// A program that reaches the server.
#include "satdat/x.h"
#include "server/run_driver.h"
#include "bbs/config.h"
